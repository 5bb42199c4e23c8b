#include "ContentModelPath.h"

#include "ExecutablePath.h"

namespace quillane {
namespace {

// Without the executable's folder there is no model to find: an empty path loads as missing.
std::string BesideTheProgram(std::string_view inModelFolder) {
  const std::string folder = ExecutableFolder();
  if (folder.empty()) return {};
  return folder + "/" + std::string(kContentModelFolder) + "/" + std::string(inModelFolder);
}

}  // namespace

std::string DefaultContentModelPath() { return BesideTheProgram("model.json"); }

std::string DefaultContentMidModelPath() {
  return BesideTheProgram(std::string(kContentMidModelFolder) + "/model.json");
}

}  // namespace quillane
