#pragma once

#include <cstdint>

namespace quillane::bench {

// Heap allocations made by this thread since it started; the benchmark binaries replace the
// global operator new so a timed loop can say how often it allocated.
uint64_t AllocationCount();

// Bytes this thread holds through operator new (as the C library sized the blocks), and the
// most it has held since the last ResetPeakBytes: what a construction costs at its worst.
uint64_t LiveBytes();
uint64_t PeakBytes();
void ResetPeakBytes();

}  // namespace quillane::bench
