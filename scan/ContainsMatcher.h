#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ContainsPattern.h"

namespace quillane {

// Whole-text match, against one text, of patterns that begin and end with '*', under the
// rules of WildcardMatch, segment by segment (see ContainsPattern). A segment is placed where
// its longest plain run occurs: every place a run ends is found once, by a Knuth-Morris-Pratt
// pass over the text, and kept for the next pattern with that run, so many patterns sharing
// runs cost one pass per run. Past a budget of kept places (runs that occur at nearly every
// unit) each segment is searched in the text instead, stopping at its first fit. Either way:
// time linear in the text per run, plus the segment's length for each place its run occurs
// when the segment holds a '?'.
class ContainsMatcher {
 public:
  explicit ContainsMatcher(std::u16string_view text);

  // `pattern` begins and ends with '*' (a lone "*" does both).
  bool Matches(std::u16string_view pattern);

 private:
  size_t FindSegment(std::u16string_view pattern, const PatternSegment& segment, size_t from);
  // Every end of `run` in the text, ascending; none once the budget is spent.
  std::optional<std::span<const uint32_t>> RunEnds(std::u16string_view run);
  // Calls `found(end)` for each end of `run` at or after `firstEnd` and before `stop`, until
  // it returns true.
  template <typename Found>
  void ScanRun(std::u16string_view run, size_t firstEnd, size_t stop, Found found);

  struct Hash : std::hash<std::u16string_view> {
    using is_transparent = void;
  };
  struct Range {
    uint32_t begin;  // in ends_
    uint32_t end;
  };

  std::u16string_view text_;
  size_t budget_;  // how many run ends may be kept
  ContainsPattern split_;
  std::vector<uint32_t> borders_;  // of the run being searched: Knuth-Morris-Pratt's table
  std::unordered_map<std::u16string, Range, Hash, std::equal_to<>> runs_;
  std::vector<uint32_t> ends_;  // of all runs in runs_
};

}  // namespace quillane
