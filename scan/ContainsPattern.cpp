/*
 * Cuts a star-delimited pattern into segments and finds where one of them fits in a text. The
 * split picks an anchor run for each segment, and the fit turns known ends of that run into
 * candidate starts. Segments hold offsets, not text, so the fit needs the same pattern that was
 * split.
 */
#include "ContainsPattern.h"

#include <algorithm>

namespace quillane {

void SplitContainsPattern(std::u16string_view pattern, ContainsPattern& into) {
  // A rest of two or more stars at the end reads as "?*".
  const size_t lastUnit = pattern.find_last_not_of(u'*');
  // "*ab**" gives a body of 3 and leaves two stars, so a unit must follow; a pattern of stars
  // alone has no segments.
  const size_t bodySize = lastUnit == std::u16string_view::npos ? 0 : lastUnit + 1;
  into.unitAfter = pattern.size() - bodySize >= 2;
  into.unitsNeeded = into.unitAfter ? 1 : 0;
  into.segments.clear();
  for (size_t begin = 0; begin < bodySize;) {
    if (pattern[begin] == u'*') {
      ++begin;
      continue;
    }
    const size_t end = std::min(pattern.find(u'*', begin), bodySize);
    PatternSegment segment{static_cast<uint32_t>(begin), static_cast<uint32_t>(end - begin),
                           static_cast<uint32_t>(begin), 0};
    const std::u16string_view upToEnd = pattern.substr(0, end);  // no search past the segment
    for (size_t runBegin = begin; runBegin < end;) {
      const size_t runEnd = std::min(upToEnd.find(u'?', runBegin), end);
      // On a tie the leftmost run stays. "*ab?cde*" picks "cde": runBegin 4, runLength 3.
      if (runEnd - runBegin > segment.runLength) {
        segment.runBegin = static_cast<uint32_t>(runBegin);
        segment.runLength = static_cast<uint32_t>(runEnd - runBegin);
      }
      runBegin = runEnd + 1;
    }
    into.segments.push_back(segment);
    into.unitsNeeded += segment.length;
    begin = end;
  }
}

bool SegmentFitsAt(std::u16string_view text, size_t start, std::u16string_view segment) {
  for (size_t k = 0; k < segment.size(); ++k)
    if (segment[k] != u'?' && text[start + k] != segment[k]) return false;
  return true;
}

size_t FitAtRunEnds(std::u16string_view text, std::u16string_view pattern,
                    const PatternSegment& segment, size_t from, std::span<const uint32_t> runEnds) {
  constexpr size_t kNone = std::u16string_view::npos;
  // Needs from <= text.size(), or the unsigned subtraction wraps.
  if (segment.length > text.size() - from) return kNone;
  if (segment.runLength == 0) return from;  // only '?': any place with room
  const size_t runOffset = segment.runBegin - segment.begin;
  const std::u16string_view units = pattern.substr(segment.begin, segment.length);
  // Earlier ends would put the start before `from`. With "ab?cde" and from 10, firstEnd is 10 + 3
  // + 3 - 1 = 15, which maps back to start 10.
  const size_t firstEnd = from + runOffset + segment.runLength - 1;
  for (auto end = std::lower_bound(runEnds.begin(), runEnds.end(), firstEnd); end != runEnds.end();
       ++end) {
    const size_t start = *end + 1 - segment.runLength - runOffset;
    // Ends ascend, so later starts would overrun the text too.
    if (start + segment.length > text.size()) return kNone;
    if (segment.runLength == segment.length || SegmentFitsAt(text, start, units)) return start;
  }
  return kNone;
}

}  // namespace quillane
