#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "ContentVerdict.h"

namespace quillane {

// A content hit is this prefix, the path as found and ContentHitNote.
inline constexpr std::string_view kContentHitLinePrefix = "发现可疑内容:";

// " (Porn 93%)": the explicit class that weighs more and the score the decision rests on.
inline std::string ContentHitNote(const ContentScores& scores) {
  const long percent = std::lround(ExplicitScore(scores) * 100.0f);
  return " (" + std::string(kContentClassNames[static_cast<size_t>(ExplicitClass(scores))]) + " " +
         std::to_string(percent) + "%)";
}

}  // namespace quillane
