/*
 * Replaces the global operator new and delete so that allocations can be counted per thread. The
 * forms of new shown here end in Counted, which updates the thread's count, live bytes and peak,
 * and the forms of delete end in Release, which takes the block's size off again. The functions in
 * quillane::bench read the calling thread's figures alone.
 */
#include "CountingAllocator.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// Per thread, so the benchmark library's own threads cannot disturb the figure.
thread_local uint64_t allocations = 0;
// Signed: a block another thread allocated may be freed here.
thread_local int64_t liveBytes = 0;
thread_local int64_t peakBytes = 0;

void* Counted(void* p) {
  if (p == nullptr) throw std::bad_alloc();
  ++allocations;
  liveBytes += static_cast<int64_t>(malloc_usable_size(p));
  peakBytes = std::max(peakBytes, liveBytes);
  return p;
}

// malloc(0) may return null, which Counted would take for exhausted memory and throw, so an empty
// request asks for one byte.
void* Allocate(std::size_t size) { return Counted(std::malloc(size == 0 ? 1 : size)); }

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  const std::size_t a = static_cast<std::size_t>(align);
  // Rounds up to a multiple of the alignment, as aligned_alloc may require: size 40 at alignment
  // 32 gives 71 / 32 * 32 = 64. Size 0 stays 0, and one whole alignment unit is requested instead.
  const std::size_t rounded = (size + a - 1) / a * a;
  return Counted(std::aligned_alloc(a, rounded == 0 ? a : rounded));
}

void Release(void* p) {
  if (p == nullptr) return;
  // The size must be read before the block is freed, with the same measure Counted added.
  liveBytes -= static_cast<int64_t>(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

namespace quillane::bench {
uint64_t AllocationCount() { return allocations; }
uint64_t LiveBytes() { return static_cast<uint64_t>(std::max<int64_t>(liveBytes, 0)); }
uint64_t PeakBytes() { return static_cast<uint64_t>(std::max<int64_t>(peakBytes, 0)); }
// The peak restarts from what is still held, not from zero.
void ResetPeakBytes() { peakBytes = liveBytes; }
}  // namespace quillane::bench

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
