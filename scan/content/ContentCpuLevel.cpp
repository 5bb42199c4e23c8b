/*
 * Picks which build of the network's kernels to use. ChooseContentCpuLevel takes the level from
 * the environment or, when none is named there, from what the processor reports, and refuses one
 * the processor cannot run. KernelsFor does no such check, so it needs a level that ProcessorRuns
 * accepts: otherwise the kernels could hit an illegal instruction.
 */
#include "ContentCpuLevel.h"

#include <cstdlib>

#include "ContentKernels.h"

namespace quillane {

std::string_view ContentCpuLevelName(ContentCpuLevel level) {
  return level == ContentCpuLevel::V3 ? "x86-64-v3" : "x86-64-v2";
}

bool ProcessorRuns(ContentCpuLevel level) {
  // The features x86-64-v2 and x86-64-v3 add that a compiler uses on its own (libgcc's test
  // for AVX2 also asks the system whether it saves the wide registers).
  const bool v2 = __builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("popcnt") &&
                  __builtin_cpu_supports("ssse3");
  if (level == ContentCpuLevel::V2) return v2;
  return v2 && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
         __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
}

const ContentKernels& KernelsFor(ContentCpuLevel level) {
  return level == ContentCpuLevel::V3 ? KernelsForv3() : KernelsForv2();
}

bool ChooseContentCpuLevel(ContentCpuLevel& level, std::string& error) {
  const char* forced = std::getenv("QUILLANE_CPU_LEVEL");
  // An empty value counts as unset.
  if (forced != nullptr && *forced != '\0') {
    const std::string_view name = forced;
    if (name != "v2" && name != "v3") {
      error = "QUILLANE_CPU_LEVEL is '" + std::string(name) + "'; it takes v2 or v3";
      return false;
    }
    level = name == "v3" ? ContentCpuLevel::V3 : ContentCpuLevel::V2;
  } else {
    level = ProcessorRuns(ContentCpuLevel::V3) ? ContentCpuLevel::V3 : ContentCpuLevel::V2;
  }
  // Both branches are checked here: a forced v3 fails without AVX2, and so does the V2 fallback
  // without SSE4.2. By then level has been overwritten, so it is usable only when this returns
  // true.
  if (!ProcessorRuns(level)) {
    error = "this processor lacks the instructions of " + std::string(ContentCpuLevelName(level)) +
            " the content check is built for";
    return false;
  }
  return true;
}

}  // namespace quillane
