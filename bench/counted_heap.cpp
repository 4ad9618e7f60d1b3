/*
 * Measures heap use for benchmarks by replacing the global new and delete and routing pugixml's
 * allocations through the same counting pair. Each block comes from malloc with a header that
 * holds the requested size, so a release subtracts exactly what its allocation added. Live bytes,
 * peak and allocation count are relaxed atomics; RestartHeapPeak lowers the peak to the live bytes
 * so a later reading shows the highest total reached since.
 */
#include "bench/counted_heap.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include <pugixml.hpp>

namespace wexlor::bench {
namespace {

// Each block carries its size in front of what the caller gets, so that a
// release knows how much to take off without the allocator's help.
constexpr std::size_t kSizeHeader = alignof(std::max_align_t);

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};
std::atomic<std::size_t> allocationCount{0};

void RaisePeak(std::size_t live) {
  std::size_t peak = peakBytes.load(std::memory_order_relaxed);
  // On failure compare_exchange_weak reloads peak, so the loop ends once peak is at least live,
  // whether raised here or by another thread.
  while (live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
}

void* CountedAllocate(std::size_t size) noexcept {
  // malloc aligns for max_align_t, and a header of that alignment keeps the caller's pointer
  // equally aligned.
  void* block = std::malloc(size + kSizeHeader);
  if (block == nullptr) return nullptr;
  std::memcpy(block, &size, sizeof size);
  // fetch_add returns the total before this block: with 100 live bytes and a 24-byte request the
  // peak reaches at least 124.
  RaisePeak(liveBytes.fetch_add(size, std::memory_order_relaxed) + size);
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  return static_cast<char*>(block) + kSizeHeader;
}

void CountedRelease(void* pointer) noexcept {
  // Releasing null does nothing and touches no counter.
  if (pointer == nullptr) return;
  char* block = static_cast<char*>(pointer) - kSizeHeader;
  std::size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  liveBytes.fetch_sub(size, std::memory_order_relaxed);
  // Frees the address malloc returned, the header's start.
  std::free(block);
}

void* AllocateOrThrow(std::size_t size) {
  void* pointer = CountedAllocate(size);
  // The throwing forms of new report failure with bad_alloc; the nothrow forms pass on
  // CountedAllocate's null.
  if (pointer == nullptr) throw std::bad_alloc();
  return pointer;
}

void* PugixmlAllocate(std::size_t size) {
  return CountedAllocate(size);
}

void PugixmlRelease(void* pointer) {
  CountedRelease(pointer);
}

}  // namespace

HeapUse CurrentHeapUse() {
  return {liveBytes.load(std::memory_order_relaxed), peakBytes.load(std::memory_order_relaxed),
          allocationCount.load(std::memory_order_relaxed)};
}

void RestartHeapPeak() {
  // With 5000 bytes still live, the peak restarts at 5000.
  peakBytes.store(liveBytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

void RoutePugixmlThroughCountedHeap() {
  pugi::set_memory_management_functions(PugixmlAllocate, PugixmlRelease);
}

}  // namespace wexlor::bench

// The replaced global allocation functions. The aligned forms are left to the
// library: they are paired among themselves and never meet these.
void* operator new(std::size_t size) {
  return wexlor::bench::AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
  return wexlor::bench::AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return wexlor::bench::CountedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return wexlor::bench::CountedAllocate(size);
}
void operator delete(void* pointer) noexcept {
  wexlor::bench::CountedRelease(pointer);
}
void operator delete[](void* pointer) noexcept {
  wexlor::bench::CountedRelease(pointer);
}
// The sized forms ignore the given size and take the header's, like every other release.
void operator delete(void* pointer, std::size_t) noexcept {
  wexlor::bench::CountedRelease(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
  wexlor::bench::CountedRelease(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
  wexlor::bench::CountedRelease(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
  wexlor::bench::CountedRelease(pointer);
}
