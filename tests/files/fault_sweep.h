#pragma once

#include <functional>
#include <string>
#include <vector>

#include "faulty_file_system.h"
#include "memory_file_system.h"

namespace wexlor::test {

// An operation that replaces one file's content, and the files it starts from.
struct ReplacementScenario {
  std::string label;
  MemoryFileSystem start;
  Text directory;  // the target's, without a trailing separator
  Text target;     // the target's name in it
  Bytes newContent;
  // True when the operation reports that the target holds the new content.
  std::function<bool(FileSystem&)> run;
};

// Runs the operation once from the scenario's start with the faults given,
// and checks what it left and what it reported (see OldOrNewInFull), that no
// handle was left open, and what a power loss after each call would have
// left (see OldOrNewAfterPowerLoss). The calls it made, in order.
std::vector<FileCall> RunAndCheck(const ReplacementScenario& scenario, const std::vector<InjectedFault>& faults);

// Runs the operation once without a fault, which must succeed, then once for
// every fault that each call of that run can meet, each from the same start.
// A swap stopped half-way is put right by the calls after it, so each of
// those meets every fault it can as well.
void SweepFaults(const ReplacementScenario& scenario);

}  // namespace wexlor::test
