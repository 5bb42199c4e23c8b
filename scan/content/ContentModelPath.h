#pragma once

#include <string>
#include <string_view>

namespace quillane {

// The folder beside the programs that holds the classifier's model files, and its subfolder
// that holds the midsized model's.
inline constexpr std::string_view kContentModelFolder = "content-model";
inline constexpr std::string_view kContentMidModelFolder = "mid";

// <the executable's folder>/content-model/model.json, where the packages and the build put
// the small model; empty when the system does not say where the executable is.
std::string DefaultContentModelPath();
// <the executable's folder>/content-model/mid/model.json, the midsized model; empty as above.
std::string DefaultContentMidModelPath();

}  // namespace quillane
