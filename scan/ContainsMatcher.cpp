#include "ContainsMatcher.h"

namespace quillane {

bool ContainsMatcher::Matches(std::u16string_view text, std::u16string_view pattern) {
  SplitContainsPattern(pattern, split_);
  // Too short for the units the pattern needs: settled without a search, and it bounds the
  // search tables by the text's length.
  if (split_.unitsNeeded > text.size()) return false;
  return PlaceSegments(split_.segments, split_.unitAfter, text.size(),
                       [&](const PatternSegment& segment, size_t from) {
                         return FindSegment(text, pattern, segment, from);
                       });
}

size_t ContainsMatcher::FindSegment(std::u16string_view text, std::u16string_view pattern,
                                    const PatternSegment& segment, size_t from) {
  constexpr size_t kNone = std::u16string_view::npos;
  if (segment.length > text.size() - from) return kNone;
  if (segment.runLength == 0) return from;  // only '?': any place with room
  const std::u16string_view units = pattern.substr(segment.begin, segment.length);
  const std::u16string_view run = pattern.substr(segment.runBegin, segment.runLength);
  const size_t runOffset = segment.runBegin - segment.begin;
  ComputeBorders(run);

  // The run may end no later than leaves room for the rest of the segment.
  const size_t stop = text.size() - (segment.length - runOffset - run.size());
  size_t matched = 0;
  for (size_t t = from + runOffset; t < stop; ++t) {
    if (matched == 0) {  // skip ahead to the run's first unit, the common case by far
      t = text.find(run[0], t);
      if (t >= stop) break;
    }
    while (matched > 0 && text[t] != run[matched]) matched = borders_[matched - 1];
    if (text[t] == run[matched]) ++matched;
    if (matched == run.size()) {
      const size_t start = t + 1 - run.size() - runOffset;
      if (run.size() == units.size() || SegmentFitsAt(text, start, units)) return start;
      matched = borders_[matched - 1];
    }
  }
  return kNone;
}

void ContainsMatcher::ComputeBorders(std::u16string_view run) {
  borders_.resize(run.size());
  borders_[0] = 0;
  uint32_t border = 0;
  for (size_t i = 1; i < run.size(); ++i) {
    while (border > 0 && run[i] != run[border]) border = borders_[border - 1];
    if (run[i] == run[border]) ++border;
    borders_[i] = border;
  }
}

}  // namespace quillane
