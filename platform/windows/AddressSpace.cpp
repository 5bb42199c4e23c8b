#include "AddressSpace.h"

#include <cstdint>

namespace quillane {

// A 64-bit Windows process has no limit of its own on address space; a job's limits are on
// committed memory.
uint64_t AddressSpaceLeft() { return UINT64_MAX; }

}  // namespace quillane
