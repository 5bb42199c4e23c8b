/*
 * Works out what the review window and the report say about hits: their order, score, class,
 * caption and time. ReviewOrder returns indexes and leaves the hits where they are, so its result
 * holds only until the list changes. HitScore decides whether a hit counts as judged, and the
 * class, the caption and the sort by score all rest on it.
 */
#include "ReviewList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ContentScores.h"
#include "FolderScan.h"

namespace quillane {
namespace {

// Names compared without regard to the case of Latin letters, as the file managers list them.
std::u16string Folded(std::u16string_view text) {
  // Only A to Z are changed; other characters compare by their UTF-16 code units, so Chinese names
  // follow code order, not pronunciation.
  std::u16string folded(text);
  for (char16_t& c : folded)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return folded;
}

bool Passes(const SessionHit& hit, ReviewFilter filter) {
  switch (filter) {
    case ReviewFilter::Keyword:
      return hit.reason == HitReason::Keyword;
    case ReviewFilter::Content:
      return hit.reason == HitReason::Content;
    case ReviewFilter::All:
      break;
  }
  return true;
}

}  // namespace

std::optional<float> HitScore(const SessionHit& hit) {
  // A keyword hit the content check judged too shows what it made of the picture.
  if (!hit.verdict || hit.verdict->status != ContentStatus::Checked) return std::nullopt;
  return ExplicitScore(hit.verdict->scores);
}

std::string_view HitClass(const SessionHit& hit) {
  // Without a score there may be no verdict at all, so this must come before the verdict is read.
  if (!HitScore(hit)) return {};
  return kContentClassNames[static_cast<size_t>(ExplicitClass(hit.verdict->scores))];
}

std::u16string_view HitReasonName(HitReason reason) {
  return reason == HitReason::Keyword ? u"关键词" : u"内容";
}

std::u16string_view FileNameOf(std::u16string_view path) {
  const size_t separator = path.find_last_of(static_cast<char16_t>(kFolderSeparator));
  // A path that ends in a separator gives an empty name.
  return separator == std::u16string_view::npos ? path : path.substr(separator + 1);
}

std::u16string_view FolderOf(std::u16string_view path) {
  const size_t separator = path.find_last_of(static_cast<char16_t>(kFolderSeparator));
  return separator == std::u16string_view::npos ? std::u16string_view() : path.substr(0, separator);
}

std::vector<size_t> ReviewOrder(const std::vector<SessionHit>& hits, ReviewSort sort,
                                ReviewFilter filter) {
  std::vector<size_t> order;
  for (size_t i = 0; i < hits.size(); ++i)
    if (Passes(hits[i], filter)) order.push_back(i);
  // The sort is stable over indexes gathered in ascending order, which is what keeps ties in the
  // order found.
  const auto by = [&](auto before) {
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return before(hits[a], hits[b]); });
  };
  switch (sort) {
    case ReviewSort::Score:
      by([](const SessionHit& a, const SessionHit& b) {
        // Scores run from 0 to 1, so -1 puts hits without one after even a score of 0.
        return HitScore(a).value_or(-1) > HitScore(b).value_or(-1);
      });
      break;
    case ReviewSort::Name:
      by([](const SessionHit& a, const SessionHit& b) {
        return Folded(FileNameOf(a.file.text)) < Folded(FileNameOf(b.file.text));
      });
      break;
    case ReviewSort::Folder:
      by([](const SessionHit& a, const SessionHit& b) {
        const std::u16string folderA = Folded(FolderOf(a.file.text));
        const std::u16string folderB = Folded(FolderOf(b.file.text));
        // Hits of the same folder are then ordered by file name.
        if (folderA != folderB) return folderA < folderB;
        return Folded(FileNameOf(a.file.text)) < Folded(FileNameOf(b.file.text));
      });
      break;
    case ReviewSort::Date:
      by([](const SessionHit& a, const SessionHit& b) {
        return a.modifiedNanoseconds > b.modifiedNanoseconds;
      });
      break;
    case ReviewSort::Size:
      by([](const SessionHit& a, const SessionHit& b) { return a.size > b.size; });
      break;
  }
  return order;
}

std::u16string HitCaption(const SessionHit& hit) {
  std::u16string caption(FileNameOf(hit.file.text));
  caption += u"\n";
  caption += HitReasonName(hit.reason);
  if (const std::optional<float> score = HitScore(hit)) {
    // Rounded to the nearest whole percent: 0.874 gives 87.
    const std::string percent = std::to_string(static_cast<int>(std::lround(*score * 100)));
    const std::string_view name = HitClass(hit);
    caption += u' ';
    caption.append(percent.begin(), percent.end());
    caption += u"% ";
    // Each char becomes one UTF-16 unit without decoding, which is right for ASCII names only.
    caption.append(name.begin(), name.end());
  }
  return caption;
}

std::string IsoTime(int64_t nanosecondsSince1970) {
  // Whole seconds, rounded down, also before 1970.
  int64_t seconds = nanosecondsSince1970 / 1'000'000'000;
  // Division truncates toward zero, so a negative remainder needs one second less: -1 ns gives
  // second -1, which the steps below turn into 23:59:59 on 1969-12-31.
  if (nanosecondsSince1970 % 1'000'000'000 < 0) --seconds;
  int64_t days = seconds / 86400;
  int64_t secondOfDay = seconds % 86400;
  if (secondOfDay < 0) {
    secondOfDay += 86400;
    --days;
  }
  // Days to the civil date (the proleptic Gregorian calendar), after H. Hinnant's algorithm.
  days += 719468;
  // Days now count from 1 March of year 0. An era is 400 years, or 146097 days; the offset for
  // negative days makes the division round down.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  // Takes out the leap days before dividing by 365. For 1970-01-01, day 719468 lies in era 4 at
  // day 135080, which gives year 369 of the era.
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Counting months from March puts the leap day at the end of the year. Day 306 of that year
  // gives month 10, which is January, and day 1.
  const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  const int64_t day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
  const int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  // January and February belong to the year that began the March before, so they add one: 369 +
  // 1600 + 1 = 1970.
  const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  // Nanoseconds in 64 bits reach about 292 years either side of 1970, so the year has four digits.
  char text[40];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ",
                static_cast<long long>(year), static_cast<long long>(month),
                static_cast<long long>(day), static_cast<long long>(secondOfDay / 3600),
                static_cast<long long>(secondOfDay / 60 % 60),
                static_cast<long long>(secondOfDay % 60));
  return text;
}

}  // namespace quillane
