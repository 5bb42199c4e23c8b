#include "ContentModelPath.h"

#include "ExecutablePath.h"

namespace quillane {

std::string DefaultContentModelPath() {
  const std::string folder = ExecutableFolder();
  if (folder.empty()) return {};
  return folder + "/content-model/model.json";
}

}  // namespace quillane
