#include "ContainsMatcher.h"

#include <algorithm>

namespace quillane {
namespace {

bool FitsAt(std::u16string_view text, size_t start, std::u16string_view segment) {
  for (size_t k = 0; k < segment.size(); ++k)
    if (segment[k] != u'?' && text[start + k] != segment[k]) return false;
  return true;
}

}  // namespace

bool ContainsMatcher::Matches(std::u16string_view text, std::u16string_view pattern) {
  // A rest of two or more stars at the end must take a unit: it reads as "?*".
  const size_t lastUnit = pattern.find_last_not_of(u'*');
  const size_t bodySize = lastUnit == std::u16string_view::npos ? 0 : lastUnit + 1;
  const bool unitAfter = pattern.size() - bodySize >= 2;
  const std::u16string_view body = pattern.substr(0, bodySize);

  // Too short for the units the pattern needs: settled without a search, and it bounds the
  // search tables by the text's length.
  const auto needed = static_cast<size_t>(
      std::count_if(body.begin(), body.end(), [](char16_t unit) { return unit != u'*'; }));
  if (needed + (unitAfter ? 1 : 0) > text.size()) return false;

  size_t from = 0;
  for (size_t begin = 0; begin < body.size();) {
    if (body[begin] == u'*') {
      ++begin;
      continue;
    }
    const size_t end = std::min(body.find(u'*', begin), body.size());
    const std::u16string_view segment = body.substr(begin, end - begin);
    const size_t start = FindSegment(text, from, segment);
    if (start == std::u16string_view::npos) return false;
    from = start + segment.size();
    begin = end;
  }
  // The leftmost place of the last segment leaves the most room after it.
  return !unitAfter || from < text.size();
}

size_t ContainsMatcher::FindSegment(std::u16string_view text, size_t from,
                                    std::u16string_view segment) {
  constexpr size_t kNone = std::u16string_view::npos;
  if (segment.size() > text.size() - from) return kNone;
  size_t runStart = 0;
  size_t runLength = 0;
  for (size_t begin = 0; begin < segment.size();) {
    const size_t end = std::min(segment.find(u'?', begin), segment.size());
    if (end - begin > runLength) {
      runStart = begin;
      runLength = end - begin;
    }
    begin = end + 1;
  }
  if (runLength == 0) return from;  // only '?': any place with room
  const std::u16string_view run = segment.substr(runStart, runLength);
  ComputeBorders(run);

  // The run may end no later than leaves room for the rest of the segment.
  const size_t stop = text.size() - (segment.size() - runStart - runLength);
  size_t matched = 0;
  for (size_t t = from + runStart; t < stop; ++t) {
    if (matched == 0) {  // skip ahead to the run's first unit, the common case by far
      t = text.find(run[0], t);
      if (t >= stop) break;
    }
    while (matched > 0 && text[t] != run[matched]) matched = borders_[matched - 1];
    if (text[t] == run[matched]) ++matched;
    if (matched == runLength) {
      const size_t start = t + 1 - runLength - runStart;
      if (runLength == segment.size() || FitsAt(text, start, segment)) return start;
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
