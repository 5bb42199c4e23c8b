#pragma once

#include <string>

namespace quillane {

// The folder of the running executable, without a final separator; empty when the system
// does not say where the executable is.
std::string ExecutableFolder();

}  // namespace quillane
