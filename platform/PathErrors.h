#pragma once

#include <cerrno>

namespace quillane {

// Whether a failed look-up of a path says that nothing is there (no such entry, a file where
// a folder was expected, a name too long, a link loop), as against something being there that
// cannot be reached (access denied, say).
inline bool ErrorMeansAbsent(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
      return true;
    default:
      return false;
  }
}

}  // namespace quillane
