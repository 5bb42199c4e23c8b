#pragma once

#include <string>
#include <string_view>

namespace quillane {

// The instruction sets the network's kernels are built for, each in a translation unit of its
// own: x86-64-v2 (SSE4.2, what every x86-64 processor of the last fifteen years has) and
// x86-64-v3 (AVX2 and FMA).
enum class ContentCpuLevel { V2, V3 };

std::string_view ContentCpuLevelName(ContentCpuLevel level);

// Whether this processor runs the kernels built for `level`.
bool ProcessorRuns(ContentCpuLevel level);

// The best level this processor runs, or the one the environment variable QUILLANE_CPU_LEVEL
// names ("v2" or "v3", for tests and benchmarks). False with `error` set when the processor
// runs neither or the variable names a level it cannot run or none at all.
bool ChooseContentCpuLevel(ContentCpuLevel& level, std::string& error);

}  // namespace quillane
