#pragma once

#include <memory>
#include <vector>

#include "bench/bench_inputs.h"
#include "bench/engine_under_test.h"
#include "bench/run_collector.h"

namespace wexlor::bench {

// Throughput of every engine on the realistic local.xml and on the largest
// input of every other family, and Wexlor's speed as a multiple of each
// peer's.
void PrintPeerComparison(const RunCollector& runs, const std::vector<BenchInput>& inputs,
                         const std::vector<std::unique_ptr<EngineUnderTest>>& engines);

// Time at 10n over time at n for every operation, family and step between
// sizes. Returns the number of Wexlor operations whose ratio from the
// smallest size to the next is above 12, which no linear operation reaches.
int PrintScaling(const RunCollector& runs, const std::vector<BenchInput>& inputs,
                 const std::vector<std::unique_ptr<EngineUnderTest>>& engines);

// Peak and kept heap of one load per input byte, for every engine, counted
// through the replaced operator new and delete.
void PrintMemoryUse(const std::vector<BenchInput>& inputs);

}  // namespace wexlor::bench
