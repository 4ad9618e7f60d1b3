/*
 * Turns every input and engine pair into Google Benchmark registrations for load and save, and for
 * the safe-mode step on inputs that hold that setting. Each registered lambda captures raw
 * pointers to the engine and the input, so both must stay alive until the benchmarks have run.
 * Each benchmark first makes one untimed call to check that the engine accepts the input. If it
 * does not, the benchmark skips with an error. Otherwise the timed loop repeats the operation and
 * reports throughput in input bytes.
 */
#include "bench/engine_benchmarks.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace wexlor::bench {
namespace {

void CountInputBytes(benchmark::State& state, const BenchInput& input) {
  // Bytes processed is the iteration count times the input size, so 1,000 iterations over a
  // 2,000-byte input report 2,000,000 bytes. Save counts input bytes too, not the length it
  // writes.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.bytes.size()));
}

void BenchmarkLoad(benchmark::State& state, EngineUnderTest& engine, const BenchInput& input) {
  // The untimed first call turns a refusal into a skipped benchmark with an error message, which
  // the reports later show as refused; failing loads are never timed.
  if (!engine.Load(input.bytes)) {
    state.SkipWithError("the engine refuses this input");
    return;
  }
  for (auto _ : state) {
    bool loaded = engine.Load(input.bytes);
    benchmark::DoNotOptimize(loaded);
  }
  CountInputBytes(state, input);
}

void BenchmarkSave(benchmark::State& state, EngineUnderTest& engine, const BenchInput& input) {
  // Keep loads the document once, outside the timed loop, so each iteration measures only writing
  // it out.
  if (!engine.Keep(input.bytes)) {
    state.SkipWithError("the engine refuses this input");
    return;
  }
  for (auto _ : state) {
    std::size_t length = engine.SaveKept();
    benchmark::DoNotOptimize(length);
  }
  CountInputBytes(state, input);
}

void BenchmarkSafeModeStep(benchmark::State& state, EngineUnderTest& engine,
                           const BenchInput& input) {
  if (!engine.SafeModeStep(input.bytes)) {
    state.SkipWithError("the step found nothing to change");
    return;
  }
  for (auto _ : state) {
    bool changed = engine.SafeModeStep(input.bytes);
    benchmark::DoNotOptimize(changed);
  }
  CountInputBytes(state, input);
}

}  // namespace

void RegisterEngineBenchmarks(const std::vector<BenchInput>& inputs,
                              const std::vector<std::unique_ptr<EngineUnderTest>>& engines) {
  for (const BenchInput& input : inputs) {
    for (const std::unique_ptr<EngineUnderTest>& engine : engines) {
      // Plain pointers are captured by value, so they stay valid only while the caller's vectors
      // and their elements are unchanged.
      EngineUnderTest* measured = engine.get();
      const BenchInput* document = &input;
      benchmark::RegisterBenchmark(
          BenchmarkName(kLoad, input, engine->Name()).c_str(),
          [=](benchmark::State& state) { BenchmarkLoad(state, *measured, *document); });
      benchmark::RegisterBenchmark(
          BenchmarkName(kSave, input, engine->Name()).c_str(),
          [=](benchmark::State& state) { BenchmarkSave(state, *measured, *document); });
      if (input.holdsSafeModeSetting) {
        benchmark::RegisterBenchmark(
            BenchmarkName(kSafeModeStep, input, engine->Name()).c_str(),
            [=](benchmark::State& state) { BenchmarkSafeModeStep(state, *measured, *document); });
      }
    }
  }
}

}  // namespace wexlor::bench
