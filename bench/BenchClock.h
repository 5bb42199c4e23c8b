#pragma once

#include <time.h>

#include <chrono>

namespace quillane::bench {

// Wall time and this thread's processor time of one call, in milliseconds. On a machine shared
// with other work the processor time holds still where the wall time also counts the waits
// for a core (under Wine it moves in steps of the system's tick).
struct Took {
  double wallMs = 0;
  double cpuMs = 0;
};

inline double ThreadCpuMilliseconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

template <typename Run>
Took TimeCall(Run&& run) {
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = ThreadCpuMilliseconds();
  run();
  const double cpu = ThreadCpuMilliseconds() - cpuStart;
  return {
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
      cpu};
}

}  // namespace quillane::bench
