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

size_t DepthwiseScratchFloats(const ConvolutionShape& s) {
  // As ContentKernels.cpp lays them out: stride 1 pads to (outHeight + 2) × (outWidth + 2);
  // stride 2 keeps four parity planes of (outHeight + 1) × (outWidth + 1) and one padded row.
  const size_t height = s.outHeight, width = s.outWidth;
  if (s.stride == 1) return (height + 2) * (width + 2) + height * (width + 2);
  return 4 * (height + 1) * (width + 1) + height * (width + 1) + 2 * (width + 1);
}

bool ChooseContentCpuLevel(ContentCpuLevel& level, std::string& error) {
  const char* forced = std::getenv("QUILLANE_CPU_LEVEL");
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
  if (!ProcessorRuns(level)) {
    error = "this processor lacks the instructions of " + std::string(ContentCpuLevelName(level)) +
            " the content check is built for";
    return false;
  }
  return true;
}

}  // namespace quillane
