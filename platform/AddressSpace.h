#pragma once

#include <cstdint>

namespace quillane {

// How much more address space this process may take before its limit (ulimit -v) refuses it:
// UINT64_MAX when there is no limit.
uint64_t AddressSpaceLeft();

}  // namespace quillane
