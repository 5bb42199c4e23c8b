#pragma once

#include <string>

namespace quillane {

// What a look-up of a path found, links followed: the errno value of a failed look-up, or 0
// and whether the path names a regular file.
struct FileProbe {
  int error = 0;
  bool regularFile = false;
};

FileProbe ProbeFile(const std::string& path);

}  // namespace quillane
