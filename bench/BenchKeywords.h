#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane::bench {

// An 80-unit path mixing Simplified and Traditional Chinese with ASCII, as a scan meets it.
inline constexpr std::u16string_view kMixedPath =
    u"/home/张伟/视频/電影收藏/2013/Summer_Holiday/Xiaoshuo-小說/"
    u"海边度假_DSC00042_final_cut_v12.mp4";
static_assert(kMixedPath.size() == 80);

// `count` literal keywords (Chinese words, pinyin, English, some in capitals), the same on
// every run, none of which occurs in any of `avoid` once both are folded and lower-cased, so
// a keyword test against them tries every keyword.
std::vector<std::u16string> MissingKeywords(size_t count, const std::vector<std::u16string>& avoid,
                                            uint32_t seed = 20130121);

// 10,000 wildcard keywords "a150?d00" ... "a199*d49": a number from 150 to 199, a gap of '?',
// "??", '*' or "?*", then 'd' and two digits. Each one's longest plain run ("a150") occurs in
// WildcardWorstCasePath and so does every unit, so no filter settles them; none matches it.
std::vector<std::u16string> WildcardWorstCaseKeywords();

// A 3,800-unit path that holds every "d00" ... "d49" and then "a150a151...a199" over and over,
// never with a 'd' after an "a1NN". `variant` changes its first folder so that paths of two
// variants share little and each is tested from its start.
std::u16string WildcardWorstCasePath(char16_t variant = u'a');

// One keyword of `units` lower-case letters, the same on every run.
std::u16string LongKeyword(size_t units);

}  // namespace quillane::bench
