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
  int lineNumber = 0;    // 1-based, for messages
  std::string text;      // UTF-8
  bool trimmed = false;  // blanks around it were taken off
};

// How the lines of a plain list become keywords.
enum class ListReading {
  // Blank lines and lines whose first non-blank character is '#' are left out; spaces, tabs
  // and carriage returns around a keyword are trimmed. What stored lists are written for.
  Trimmed,
  // Every line is a keyword exactly as it stands, an empty one included: nothing is trimmed
  // and '#' is an ordinary character.
  Literal,
};

// The plain list a maintainer edits: UTF-8, one keyword per line. A line ends at LF or CR LF;
// a UTF-8 byte-order mark at the start is no part of the first line, and a final line break
// adds no line.
std::vector<PlainKeyword> ParseKeywordList(std::string_view utf8,
                                           ListReading reading = ListReading::Trimmed);

}  // namespace quillane
