#include "ContainsMatcher.h"

namespace quillane {

ContainsMatcher::ContainsMatcher(std::u16string_view text)
    : text_(text), budget_(8 * text.size() + 64) {}

template <typename Found>
void ContainsMatcher::ScanRun(std::u16string_view run, size_t firstEnd, size_t stop, Found found) {
  borders_.resize(run.size());
  borders_[0] = 0;
  for (uint32_t i = 1, border = 0; i < run.size(); ++i) {
    while (border > 0 && run[i] != run[border]) border = borders_[border - 1];
    if (run[i] == run[border]) ++border;
    borders_[i] = border;
  }
  size_t matched = 0;
  for (size_t t = firstEnd + 1 - run.size(); t < stop; ++t) {
    if (matched == 0) {  // skip ahead to the run's first unit, the common case by far
      t = text_.find(run[0], t);
      if (t >= stop) return;
    }
    while (matched > 0 && text_[t] != run[matched]) matched = borders_[matched - 1];
    if (text_[t] == run[matched]) ++matched;
    if (matched == run.size()) {
      if (found(t)) return;
      matched = borders_[matched - 1];
    }
  }
}

bool ContainsMatcher::Matches(std::u16string_view pattern) {
  SplitContainsPattern(pattern, split_);
  // Too short for the units the pattern needs: settled without a search, and it bounds the
  // search tables by the text's length.
  if (split_.unitsNeeded > text_.size()) return false;
  return PlaceSegments(split_.segments, split_.unitAfter, text_.size(),
                       [&](const PatternSegment& segment, size_t from) {
                         return FindSegment(pattern, segment, from);
                       });
}

size_t ContainsMatcher::FindSegment(std::u16string_view pattern, const PatternSegment& segment,
                                    size_t from) {
  constexpr size_t kNone = std::u16string_view::npos;
  if (segment.length > text_.size() - from) return kNone;
  if (segment.runLength == 0) return from;  // only '?': any place with room
  const std::u16string_view run = pattern.substr(segment.runBegin, segment.runLength);
  if (const auto ends = RunEnds(run)) return FitAtRunEnds(text_, pattern, segment, from, *ends);

  const std::u16string_view units = pattern.substr(segment.begin, segment.length);
  const size_t runOffset = segment.runBegin - segment.begin;
  // The run may end no later than leaves room for the rest of the segment.
  const size_t stop = text_.size() - (segment.length - runOffset - run.size());
  size_t start = kNone;
  ScanRun(run, from + runOffset + run.size() - 1, stop, [&](size_t end) {
    const size_t at = end + 1 - run.size() - runOffset;
    if (run.size() < units.size() && !SegmentFitsAt(text_, at, units)) return false;
    start = at;
    return true;
  });
  return start;
}

std::optional<std::span<const uint32_t>> ContainsMatcher::RunEnds(std::u16string_view run) {
  if (const auto known = runs_.find(run); known != runs_.end())
    return std::span(ends_).subspan(known->second.begin, known->second.end - known->second.begin);
  if (ends_.size() >= budget_) return std::nullopt;
  const auto begin = static_cast<uint32_t>(ends_.size());
  bool spent = false;
  ScanRun(run, run.size() - 1, text_.size(), [&](size_t end) {
    spent = ends_.size() >= budget_;
    if (!spent) ends_.push_back(static_cast<uint32_t>(end));
    return spent;
  });
  if (spent) {  // this run and any after it are searched in the text
    ends_.resize(begin);
    return std::nullopt;
  }
  const Range range{begin, static_cast<uint32_t>(ends_.size())};
  runs_.emplace(run, range);
  return std::span(ends_).subspan(range.begin, range.end - range.begin);
}

}  // namespace quillane
