#include "ContentModelPath.h"

#include "ExecutablePath.h"

namespace quillane {

std::string DefaultContentModelPath() {
  const std::string folder = ExecutableFolder();
  // Without the executable's folder there is no model to find: an empty path loads as missing.
  if (folder.empty()) return {};
  return folder + "/" + std::string(kContentModelFolder) + "/model.json";
}

}  // namespace quillane
