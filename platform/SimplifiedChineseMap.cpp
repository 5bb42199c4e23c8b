#include "SimplifiedChineseMap.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <exception>
#include <opencc/DictEntry.hpp>
#include <opencc/Lexicon.hpp>
#include <opencc/MarisaDict.hpp>
#include <opencc/SerializableDict.hpp>

#include "Utf.h"

#ifndef QUILLANE_OPENCC_DATA_DIR
#define QUILLANE_OPENCC_DATA_DIR "/usr/share/opencc"
#endif

namespace quillane {
namespace {

// A single code point, or -1 when the text is empty or holds more than one.
int32_t SoleCodePoint(const std::u16string& text) {
  if (text.empty()) return -1;
  int32_t index = 0;
  UChar32 c;
  U16_NEXT(text.data(), index, static_cast<int32_t>(text.size()), c);
  return index == static_cast<int32_t>(text.size()) ? c : -1;
}

}  // namespace

const SimplifiedChineseMap& SimplifiedChineseMap::Installed() {
  static const SimplifiedChineseMap map(QUILLANE_OPENCC_DATA_DIR "/TSCharacters.ocd2");
  return map;
}

SimplifiedChineseMap::SimplifiedChineseMap(const std::string& dictionaryPath) {
  bmp_.resize(0x10000);
  for (size_t i = 0; i < bmp_.size(); ++i) bmp_[i] = static_cast<char16_t>(i);

  try {
    auto dict = opencc::SerializableDict::NewFromFile<opencc::MarisaDict>(dictionaryPath);
    for (const auto& entry : *dict->GetLexicon()) {
      const int32_t from = SoleCodePoint(Utf8ToUtf16(entry->Key()));
      const int32_t to = SoleCodePoint(Utf8ToUtf16(entry->GetDefault()));
      if (from < 0 || to < 0 || from == to) continue;
      if (U16_LENGTH(from) != U16_LENGTH(to)) continue;
      if (from < 0x10000) {
        bmp_[from] = static_cast<char16_t>(to);
      } else {
        supplementary_.emplace_back(from, to);
      }
      ++mapped_;
    }
  } catch (const std::exception&) {
    // Folding then leaves every text as it is, which the scan accepts.
  } catch (...) {
  }
  loaded_ = mapped_ > 0;
  std::sort(supplementary_.begin(), supplementary_.end());
}

void SimplifiedChineseMap::MapInPlace(std::span<char16_t> text) const {
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char16_t unit = text[i];
    if (!U16_IS_LEAD(unit) || i + 1 == n || !U16_IS_TRAIL(text[i + 1])) {
      text[i] = bmp_[unit];
      continue;
    }
    const char32_t c = U16_GET_SUPPLEMENTARY(unit, text[i + 1]);
    const auto it = std::lower_bound(supplementary_.begin(), supplementary_.end(),
                                     std::pair<char32_t, char32_t>(c, 0));
    if (it != supplementary_.end() && it->first == c) {
      text[i] = U16_LEAD(it->second);
      text[i + 1] = U16_TRAIL(it->second);
    }
    ++i;
  }
}

}  // namespace quillane
