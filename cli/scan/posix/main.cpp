#include <malloc.h>
#include <sys/resource.h>

#include "Run.h"

int main(int argc, char** argv) {
  // Under a cap on address space (ulimit -v), the C library's heap for each thread, a large
  // reservation however little it holds, would take the cap long before memory runs out: the
  // threads share one heap there.
  rlimit space{};
  if (getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY) mallopt(M_ARENA_MAX, 1);
  return quillane::Run(argc, argv);
}
