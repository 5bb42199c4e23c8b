#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SessionHits.h"

namespace quillane {

// The orders the review window offers, as its list names them.
enum class ReviewSort { Score, Name, Folder, Date, Size };
inline constexpr std::array<std::u16string_view, 5> kReviewSortNames = {
    u"按分数", u"按名称", u"按文件夹", u"按日期", u"按大小"};

enum class ReviewFilter { All, Keyword, Content };
inline constexpr std::array<std::u16string_view, 3> kReviewFilterNames = {u"全部", u"关键词",
                                                                          u"内容"};

// The places in `hits` of those `filter` lets through, in `sort`'s order: the highest score,
// the newest and the largest first; names and folders alphabetically. Hits without a score
// follow those with one there. Ties keep the order found.
std::vector<size_t> ReviewOrder(const std::vector<SessionHit>& hits, ReviewSort sort,
                                ReviewFilter filter);

// The explicit score (0 to 1) of a hit the content check judged; none for one it did not.
std::optional<float> HitScore(const SessionHit& hit);
// The class such a hit is listed under, as a content hit's memo line names it; empty without
// a score.
std::string_view HitClass(const SessionHit& hit);
std::u16string_view HitReasonName(HitReason reason);
// The last part of a path, after the system's separator.
std::u16string_view FileNameOf(std::u16string_view path);
// The folder part of a path, without the separator that ends it.
std::u16string_view FolderOf(std::u16string_view path);

// What the review window writes under an item's picture: the name, then the reason, score and
// class.
std::u16string HitCaption(const SessionHit& hit);

// A time as ISO 8601 in UTC, to the second: 2024-05-17T09:03:00Z.
std::string IsoTime(int64_t nanosecondsSince1970);

}  // namespace quillane
