/*
 * Takes the parent folder of the target of /proc/self/exe; an unreadable link gives an empty
 * string.
 */
#include "ExecutablePath.h"

#include <filesystem>
#include <system_error>

namespace quillane {

std::string ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return executable.parent_path().string();
}

}  // namespace quillane
