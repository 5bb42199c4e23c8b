/*
 * Replaces characters in UTF-16 text through tables that the constructor fills and MapInPlace only
 * reads. Code points below 0x10000 index `bmp_` directly; higher ones are searched for in
 * `supplementary_`.
 */
#include "SimplifiedChineseMap.h"

#include <algorithm>

#include "UnicodeData.h"
#include "Utf16Units.h"

namespace quillane {

const SimplifiedChineseMap& SimplifiedChineseMap::Installed() {
  static const SimplifiedChineseMap map(TraditionalToSimplifiedPairs());
  return map;
}

SimplifiedChineseMap::SimplifiedChineseMap(std::span<const CodePointPair> pairs) {
  bmp_.resize(0x10000);
  // Starting from identity leaves every unit without a pair as it is.
  for (size_t i = 0; i < bmp_.size(); ++i) bmp_[i] = static_cast<char16_t>(i);
  for (const CodePointPair& pair : pairs) {
    if (pair.from < 0x10000) {
      bmp_[pair.from] = static_cast<char16_t>(pair.to);
    } else {
      supplementary_.emplace_back(pair.from, pair.to);
    }
    ++mapped_;
  }
  loaded_ = mapped_ > 0;
  std::sort(supplementary_.begin(), supplementary_.end());
}

void SimplifiedChineseMap::MapInPlace(std::span<char16_t> text) const {
  MapCodePointsInPlace(
      text, [this](char16_t unit) { return bmp_[unit]; },
      [this](char32_t c) {
        // A target of 0 sorts before any other for the same source, so the search lands on the
        // first pair from `c`.
        const auto it = std::lower_bound(supplementary_.begin(), supplementary_.end(),
                                         std::pair<char32_t, char32_t>(c, 0));
        return it != supplementary_.end() && it->first == c ? it->second : c;
      });
}

}  // namespace quillane
