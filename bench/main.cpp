#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/bench_inputs.h"
#include "bench/counted_heap.h"
#include "bench/engine_benchmarks.h"
#include "bench/reports.h"
#include "bench/run_collector.h"

// Runs the engines side by side (the usual Google Benchmark flags apply, for
// example --benchmark_filter), then prints the comparison, scaling and memory
// tables. Exits with 1 when a Wexlor operation scales worse than linearly.
int main(int argc, char** argv) {
  using namespace wexlor::bench;
  RoutePugixmlThroughCountedHeap();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const std::vector<BenchInput>& inputs = BenchInputs();
  const auto engines = MakeAllEngines();
  RegisterEngineBenchmarks(inputs, engines);
  RunCollector runs;
  benchmark::RunSpecifiedBenchmarks(&runs);
  benchmark::Shutdown();

  PrintPeerComparison(runs, inputs, engines);
  const int defects = PrintScaling(runs, inputs, engines);
  PrintMemoryUse(inputs);
  std::fflush(stdout);
  return defects == 0 ? 0 : 1;
}
