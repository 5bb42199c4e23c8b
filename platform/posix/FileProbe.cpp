/*
 * Asks stat, which follows links, and returns either its errno or 0 with the regular-file flag.
 */
#include "FileProbe.h"

#include <sys/stat.h>

#include <cerrno>

namespace quillane {

FileProbe ProbeFile(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return {errno, false};
  return {0, S_ISREG(st.st_mode)};
}

}  // namespace quillane
