/*
 * Subtracts the pages the process has mapped from its soft address-space limit: UINT64_MAX without
 * a readable finite limit, 0 when already past it.
 */
#include "AddressSpace.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace quillane {

uint64_t AddressSpaceLeft() {
  rlimit space{};
  if (getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  uint64_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const uint64_t held = pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  return held < space.rlim_cur ? space.rlim_cur - held : 0;
}

}  // namespace quillane
