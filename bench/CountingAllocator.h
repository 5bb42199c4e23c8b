#pragma once

#include <cstdint>

namespace quillane::bench {

// Heap allocations made by this thread since it started; the benchmark binaries replace the
// global operator new so a timed loop can say how often it allocated.
uint64_t AllocationCount();

}  // namespace quillane::bench
