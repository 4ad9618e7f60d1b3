#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wexlor::bench {

// Keeps the time of every benchmark, so that the reports after the run can
// set the engines side by side, and prints one line for each: its fastest
// repetition, the one least disturbed by whatever else the machine was
// running, in place of every repetition and the statistics over them.
class RunCollector final : public benchmark::ConsoleReporter {
 public:
  RunCollector() : benchmark::ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override;

  // CPU seconds per iteration of the named benchmark in its fastest
  // repetition; nothing when it did not run or failed.
  std::optional<double> SecondsPerIteration(const std::string& name) const;

  // The error the named benchmark stopped with; nothing when it had none.
  std::optional<std::string> Error(const std::string& name) const;

 private:
  std::map<std::string, double> secondsPerIteration_;
  std::map<std::string, std::string> errors_;
};

}  // namespace wexlor::bench
