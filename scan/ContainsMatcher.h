#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ContainsPattern.h"

namespace quillane {

// Whole-text match of a pattern that begins and ends with '*' under the rules of
// WildcardMatch, segment by segment (see ContainsPattern). A segment is found by a
// Knuth-Morris-Pratt search for its longest plain run, checking the rest of the segment where
// the run occurs: time linear in the text, plus the segment's length for each place its run
// occurs when the segment holds a '?'. Keeps its working storage between calls, so one object
// serves one thread.
class ContainsMatcher {
 public:
  // `pattern` begins and ends with '*' (a lone "*" does both).
  bool Matches(std::u16string_view text, std::u16string_view pattern);

 private:
  size_t FindSegment(std::u16string_view text, std::u16string_view pattern,
                     const PatternSegment& segment, size_t from);
  void ComputeBorders(std::u16string_view run);

  ContainsPattern split_;
  std::vector<uint32_t> borders_;  // of the run being searched: Knuth-Morris-Pratt's table
};

}  // namespace quillane
