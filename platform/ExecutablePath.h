#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace quillane {

// The separator of the names in the system's own paths.
#ifdef _WIN32
inline constexpr char kSystemPathSeparator = '\\';
#else
inline constexpr char kSystemPathSeparator = '/';
#endif

// The folder of the running executable, without a final separator; empty when the system
// does not say where the executable is.
std::string ExecutableFolder();

// `names` one below the other in the executable's folder, joined with the system's separator
// as the folder's own path is; empty when the folder is not known.
inline std::string BesideExecutable(std::initializer_list<std::string_view> names) {
  std::string path = ExecutableFolder();
  if (path.empty()) return path;
  for (std::string_view name : names) (path += kSystemPathSeparator) += name;
  return path;
}

}  // namespace quillane
