#pragma once

#include <cstddef>

namespace wexlor::bench {

// Heap use as seen through the global operator new and delete, which this
// binary replaces. Sizes are what callers asked for, without the allocator's
// own overhead, so the three engines are measured by one rule.
struct HeapUse {
  std::size_t liveBytes = 0;
  std::size_t peakBytes = 0;
  std::size_t allocations = 0;
};

HeapUse CurrentHeapUse();

// Starts a new peak: from now on the peak is measured from the live bytes now.
void RestartHeapPeak();

// pugixml allocates through malloc unless told otherwise; this sends it
// through the counted operator new like the other two engines, so that all
// three pay the same allocator and are counted alike. Call before any
// pugixml document exists.
void RoutePugixmlThroughCountedHeap();

}  // namespace wexlor::bench
