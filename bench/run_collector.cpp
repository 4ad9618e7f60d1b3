/*
 * Filters Google Benchmark's reports so that each benchmark prints one line and leaves one time.
 * For each batch it looks only at iteration runs. The last failed run becomes the recorded error,
 * and the run with the lowest CPU time per iteration becomes the recorded result. Both are stored
 * by function name, and only those runs are passed on to the console reporter.
 */
#include "bench/run_collector.h"

namespace wexlor::bench {
namespace {

double CpuSecondsPerIteration(const benchmark::BenchmarkReporter::Run& run) {
  // Accumulated CPU time over all iterations of one repetition, divided by their count; the caller
  // skips runs with zero iterations before calling this.
  return run.cpu_accumulated_time / static_cast<double>(run.iterations);
}

}  // namespace

void RunCollector::ReportRuns(const std::vector<Run>& runs) {
  // The repetitions of one benchmark arrive together; the statistics over
  // them arrive in a batch of their own and are not shown.
  const Run* fastest = nullptr;
  const Run* failed = nullptr;
  for (const Run& run : runs) {
    if (run.run_type != Run::RT_Iteration) continue;
    if (run.error_occurred) {
      failed = &run;
    } else if (run.iterations > 0 &&
               (fastest == nullptr || CpuSecondsPerIteration(run) < CpuSecondsPerIteration(*fastest))) {
      fastest = &run;
    }
  }
  if (failed != nullptr) {
    errors_[failed->run_name.function_name] = failed->error_message;
    ConsoleReporter::ReportRuns({*failed});
  }
  if (fastest != nullptr) {
    secondsPerIteration_[fastest->run_name.function_name] = CpuSecondsPerIteration(*fastest);
    ConsoleReporter::ReportRuns({*fastest});
  }
}

std::optional<double> RunCollector::SecondsPerIteration(const std::string& name) const {
  auto found = secondsPerIteration_.find(name);
  if (found == secondsPerIteration_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> RunCollector::Error(const std::string& name) const {
  auto found = errors_.find(name);
  if (found == errors_.end()) return std::nullopt;
  return found->second;
}

}  // namespace wexlor::bench
