#include "ContentModelPath.h"

#include "ExecutablePath.h"

namespace quillane {

// Without the executable's folder there is no model to find: an empty path loads as missing.
std::string DefaultContentModelPath() {
  return BesideExecutable({kContentModelFolder, "model.json"});
}

std::string DefaultContentMidModelPath() {
  return BesideExecutable({kContentModelFolder, kContentMidModelFolder, "model.json"});
}

}  // namespace quillane
