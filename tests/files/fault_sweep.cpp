/*
 * Drives a replacement operation through a FaultyFileSystem built over a fresh copy of the
 * scenario's start. It checks what the operation left, both in full and after a simulated power
 * loss following each call, and then reruns it once for each fault that each recorded call can
 * meet. RunAndCheck returns the calls its run made, and the sweep takes the call numbers to inject
 * at from those. A run without faults comes first, and only a swap stopped half-way leads on to a
 * second fault at later calls.
 */
#include "fault_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "replacement_outcome.h"

namespace wexlor::test {
namespace {

// Builds the text for failure messages. A fault numbered past the calls actually made is named as
// such, so calls is never indexed out of range.
std::string LabelOf(const ReplacementScenario& scenario, const std::vector<InjectedFault>& faults,
                    const std::vector<FileCall>& calls) {
  if (faults.empty()) return scenario.label + ", without a fault";
  std::string label = scenario.label;
  for (const InjectedFault& injected : faults) {
    const std::string call = injected.call < calls.size() ? NameOf(calls[injected.call]) : "a call never made";
    label += ", call " + std::to_string(injected.call) + " (" + call + ") " + Describe(injected.fault);
  }
  return label;
}

bool StopsASwapHalfWay(const InjectedFault& injected) {
  return injected.fault.kind == Fault::Kind::kReplacesHalfWay;
}

// Every run with one more fault, at each call after the last fault so far.
void SweepFaultsAfter(const ReplacementScenario& scenario, const std::vector<InjectedFault>& faults,
                      const std::vector<FileCall>& calls) {
  // Faults stay in call order. With one fault at call 4, for example, the next is tried from call
  // 5 on, so no pair is run twice.
  const std::size_t first = faults.empty() ? 0 : faults.back().call + 1;
  for (std::size_t call = first; call < calls.size(); ++call) {
    for (const Fault& fault : FaultsMetBy(calls[call])) {
      std::vector<InjectedFault> more = faults;
      more.push_back({call, fault});
      const std::vector<FileCall> madeCalls = RunAndCheck(scenario, more);
      // Only a first fault that stops a swap half-way leads to a second sweep, over the calls that
      // run actually made, because those later calls put the swap right. The faults.empty() test
      // limits a run to two faults.
      if (faults.empty() && StopsASwapHalfWay(more.back())) SweepFaultsAfter(scenario, more, madeCalls);
    }
  }
}

}  // namespace

std::vector<FileCall> RunAndCheck(const ReplacementScenario& scenario, const std::vector<InjectedFault>& faults) {
  // Each run works on a copy, so every run starts from the same files.
  MemoryFileSystem files = scenario.start;
  FaultyFileSystem faulty(files);
  for (const InjectedFault& injected : faults) faulty.Inject(injected);
  const bool halfWay = std::any_of(faults.begin(), faults.end(), StopsASwapHalfWay);
  const DirectoryFiles before = files.FilesIn(scenario.directory);
  // After each call, a copy of the files loses power and must still hold the old or the new
  // content. halfWay tells the check that a stopped swap is among the faults.
  faulty.AfterEachCall([&](std::size_t call) {
    MemoryFileSystem lost = files;
    lost.LosePower();
    EXPECT_TRUE(OldOrNewAfterPowerLoss(before, lost.FilesIn(scenario.directory), scenario.target,
                                       scenario.newContent, halfWay))
        << LabelOf(scenario, faults, faulty.Calls()) << ": power loss after call " << call << " ("
        << NameOf(faulty.Calls()[call]) << ")";
  });

  const bool reported = scenario.run(faulty);

  const std::string label = LabelOf(scenario, faults, faulty.Calls());
  EXPECT_TRUE(OldOrNewInFull(before, files.FilesIn(scenario.directory), scenario.target, scenario.newContent,
                             reported))
      << label;
  EXPECT_EQ(files.OpenHandleCount(), 0u) << label << ": a handle was left open";
  // Only the run without faults must report success. A faulty run may report either way, and
  // OldOrNewInFull checks that report against the files.
  if (faults.empty()) {
    EXPECT_TRUE(reported) << label;
  }
  return faulty.Calls();
}

void SweepFaults(const ReplacementScenario& scenario) {
  // The calls of the run without faults fix the call numbers the first faults are injected at.
  SweepFaultsAfter(scenario, {}, RunAndCheck(scenario, {}));
}

}  // namespace wexlor::test
