#pragma once

#include <string>
#include <string_view>

namespace quillane {

// The folder beside the programs that holds the classifier's model files.
inline constexpr std::string_view kContentModelFolder = "content-model";

// <the executable's folder>/content-model/model.json, where the packages and the build put
// the model; empty when the system does not say where the executable is.
std::string DefaultContentModelPath();

}  // namespace quillane
