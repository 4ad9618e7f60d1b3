#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_inputs.h"
#include "bench/engine_under_test.h"

namespace wexlor::bench {

inline constexpr std::string_view kLoad = "load";
inline constexpr std::string_view kSave = "save";
inline constexpr std::string_view kSafeModeStep = "safe_mode_step";
inline constexpr std::string_view kOperations[] = {kLoad, kSave, kSafeModeStep};

// The name a benchmark is registered under, for example
// "load/settings_100000/pugixml"; the reports find their figures by it.
inline std::string BenchmarkName(std::string_view operation, const BenchInput& input,
                                 std::string_view engine) {
  std::string name(operation);
  name += '/';
  name += input.Name();
  name += '/';
  name += engine;
  return name;
}

// Registers every operation on every input for every engine. The engines and
// inputs must outlive the run.
void RegisterEngineBenchmarks(const std::vector<BenchInput>& inputs,
                              const std::vector<std::unique_ptr<EngineUnderTest>>& engines);

}  // namespace wexlor::bench
