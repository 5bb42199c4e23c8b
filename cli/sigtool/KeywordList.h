#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillane {

struct PlainKeyword {
  int lineNumber = 0;  // 1-based, for messages
  std::string text;    // UTF-8
};

// The plain list a maintainer edits: UTF-8, one keyword per line (LF or CR LF). Blank lines
// and lines whose first non-blank character is '#' are left out; spaces and tabs around a
// keyword are trimmed.
std::vector<PlainKeyword> ParseKeywordList(std::string_view utf8);

}  // namespace quillane
