#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace quillane {

// The picture classifier's classes, in the order of its output.
enum class ContentClass { Drawing, Hentai, Neutral, Porn, Sexy };
inline constexpr size_t kContentClassCount = 5;
inline constexpr std::array<std::string_view, kContentClassCount> kContentClassNames = {
    "Drawing", "Hentai", "Neutral", "Porn", "Sexy"};

// One probability per class, in ContentClass order; they sum to 1.
using ContentScores = std::array<float, kContentClassCount>;

}  // namespace quillane
