#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quillane {

// Whole-text match of a pattern that begins and ends with '*' (the keyword test's "*keyword*")
// under the rules of WildcardMatch, without backtracking. Between stars the pattern falls into
// segments of ordinary units and '?'; placing each segment at its leftmost fit after the one
// before gives a backtracking matcher's answer. A segment is found by a Knuth-Morris-Pratt
// search for its longest plain run, checking the rest of the segment where the run occurs:
// time linear in the text, plus the segment's length for each place its run occurs when the
// segment holds a '?'. Keeps its search table between calls, so one object serves one thread.
class ContainsMatcher {
 public:
  // `pattern` begins and ends with '*' (a lone "*" does both).
  bool Matches(std::u16string_view text, std::u16string_view pattern);

 private:
  // The leftmost start at or after `from` where `segment` (no '*') fits the text; npos if none.
  size_t FindSegment(std::u16string_view text, size_t from, std::u16string_view segment);
  void ComputeBorders(std::u16string_view run);

  std::vector<uint32_t> borders_;  // of the run being searched: Knuth-Morris-Pratt's table
};

}  // namespace quillane
