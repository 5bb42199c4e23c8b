#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane::bench {

// An 80-unit path mixing Simplified and Traditional Chinese with ASCII, as a scan meets it.
inline constexpr std::u16string_view kMixedPath =
    u"/home/张伟/视频/電影收藏/2013/Summer_Holiday/Xiaoshuo-小說/海边度假_DSC00042_final_cut_v12.mp4";
static_assert(kMixedPath.size() == 80);

// `count` literal keywords (Chinese words, pinyin, English, some in capitals), the same on
// every run, none of which occurs in any of `avoid` once both are folded and lower-cased, so
// a keyword test against them tries every keyword.
std::vector<std::u16string> MissingKeywords(size_t count, const std::vector<std::u16string>& avoid,
                                            uint32_t seed = 20130121);

}  // namespace quillane::bench
