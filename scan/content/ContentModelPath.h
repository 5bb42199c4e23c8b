#pragma once

#include <string>

namespace quillane {

// The classifier shipped with the program: content-model/model.json in the program's folder;
// empty when the system does not say where the program is.
std::string DefaultContentModelPath();

}  // namespace quillane
