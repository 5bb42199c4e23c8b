#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quillane {

// A pattern that begins and ends with '*' (the keyword test's "*keyword*") taken apart for
// matching without backtracking. Between stars it falls into segments of ordinary units and
// '?'; placing each segment at its leftmost fit after the one before gives the answer of a
// backtracking matcher, so a match is one forward search per segment.
struct PatternSegment {
  uint32_t begin;  // in the pattern
  uint32_t length;
  uint32_t runBegin;   // the segment's longest run without '?', in the pattern; empty when
  uint32_t runLength;  // the segment is all '?'
};

struct ContainsPattern {
  std::vector<PatternSegment> segments;
  bool unitAfter = false;  // the pattern ends in two or more stars: a unit must follow the
                           // last segment (the rule of WildcardMatch)
  size_t unitsNeeded = 0;  // the shortest text that can match
};

// Fills `into` for `pattern`, which begins and ends with '*' (a lone "*" does both); reuses
// its storage.
void SplitContainsPattern(std::u16string_view pattern, ContainsPattern& into);

// Whether `segment` ('?' takes any unit) fits the text at `start`; the text has room for it.
bool SegmentFitsAt(std::u16string_view text, size_t start, std::u16string_view segment);

// The leftmost start at or after `from` where `segment` of `pattern` fits the text, tried only
// where the segment's run ends: `runEnds` holds every such end (the index of the run's last
// unit), ascending. npos if there is none.
size_t FitAtRunEnds(std::u16string_view text, std::u16string_view pattern,
                    const PatternSegment& segment, size_t from, std::span<const uint32_t> runEnds);

// The greedy placement. `findSegment(segment, from)` gives the leftmost start at or after
// `from` where the segment fits the text, npos if there is none.
template <typename FindSegment>
bool PlaceSegments(std::span<const PatternSegment> segments, bool unitAfter, size_t textSize,
                   FindSegment findSegment) {
  size_t from = 0;
  for (const PatternSegment& segment : segments) {
    const size_t start = findSegment(segment, from);
    if (start == std::u16string_view::npos) return false;
    from = start + segment.length;
  }
  // The leftmost place of the last segment leaves the most room after it.
  return !unitAfter || from < textSize;
}

}  // namespace quillane
