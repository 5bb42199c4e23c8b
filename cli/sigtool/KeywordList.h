#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// The longest line of a plain list, in bytes without its line break. Far longer than any
// keyword a path could hold, yet small enough that a runaway line is refused at once.
inline constexpr std::size_t kMaxListLineBytes = 4096;

struct PlainKeyword {
  int lineNumber = 0;  // 1-based, for messages
  std::string text;    // UTF-8
};

// The plain list a maintainer edits: UTF-8, one keyword per line (LF or CR LF). Blank lines
// and lines whose first non-blank character is '#' are left out; spaces and tabs around a
// keyword are trimmed.
std::vector<PlainKeyword> ParseKeywordList(std::string_view utf8);

}  // namespace quillane
