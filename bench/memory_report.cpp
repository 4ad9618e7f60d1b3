/*
 * Prints the heap that one load costs each engine, per input byte. For every input it builds fresh
 * engines and samples the counted heap. It then restarts the peak, has the engine Keep the input
 * and samples again, so the differences belong to that load alone. Peak and kept bytes are divided
 * by the input size, and allocations are scaled to a count per kilobyte.
 */
#include <cstdio>
#include <string>

#include "bench/counted_heap.h"
#include "bench/report_columns.h"
#include "bench/reports.h"

namespace wexlor::bench {
namespace {

struct LoadHeapUse {
  bool loaded = false;
  std::size_t peakBytes = 0;  // above what was live before the load
  std::size_t keptBytes = 0;  // still held by the loaded document
  std::size_t allocations = 0;
};

LoadHeapUse MeasureLoad(EngineUnderTest& engine, const BenchInput& input) {
  const HeapUse before = CurrentHeapUse();
  RestartHeapPeak();
  LoadHeapUse use;
  use.loaded = engine.Keep(input.bytes);
  const HeapUse after = CurrentHeapUse();
  // The peak was restarted at the bytes live before the load, so subtracting those gives the rise:
  // 10,000 live before and a peak of 50,000 gives 40,000.
  use.peakBytes = after.peakBytes - before.liveBytes;
  use.keptBytes = after.liveBytes - before.liveBytes;
  use.allocations = after.allocations - before.allocations;
  return use;
}

std::string Cell(const LoadHeapUse& use, const BenchInput& input) {
  if (!use.loaded) return "refused";
  const double bytes = static_cast<double>(input.bytes.size());
  char cell[48];
  std::snprintf(cell, sizeof cell, "%.1f / %.1f / %.1f", static_cast<double>(use.peakBytes) / bytes,
                static_cast<double>(use.keptBytes) / bytes,
                static_cast<double>(use.allocations) * 1024 / bytes);
  return cell;
}

}  // namespace

void PrintMemoryUse(const std::vector<BenchInput>& inputs) {
  std::printf("\n== Heap of one load, per input byte: peak / kept after the load /\n");
  std::printf("   allocations per KB. Every engine allocates through the replaced operator\n");
  std::printf("   new and delete, which count the bytes asked for; the input itself is not\n");
  std::printf("   counted.\n");
  std::printf("%-22s %10s", "input", "bytes");
  PrintEngineHeadings(MakeAllEngines(), 22);
  std::printf("\n");
  for (const BenchInput& input : inputs) {
    std::printf("%-22s %10zu", input.Name().c_str(), input.bytes.size());
    // A fresh engine for each load: nothing kept from an earlier input is
    // released inside the measurement.
    for (const auto& engine : MakeAllEngines()) {
      std::printf(" %22s", Cell(MeasureLoad(*engine, input), input).c_str());
    }
    std::printf("\n");
  }
}

}  // namespace wexlor::bench
