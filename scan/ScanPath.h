#pragma once

#include <string>

namespace quillane {

// A path as the walk knows it: the system's bytes, used to list and enter folders, and the
// text shown and tested (invalid UTF-8 shows as U+FFFD).
struct ScanPath {
  std::string native;
  std::u16string text;
};

}  // namespace quillane
