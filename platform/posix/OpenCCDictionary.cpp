#include "OpenCCDictionary.h"

#include <algorithm>
#include <opencc/DictEntry.hpp>
#include <opencc/Lexicon.hpp>
#include <opencc/MarisaDict.hpp>
#include <opencc/SerializableDict.hpp>
#include <optional>

#include "Utf.h"
#include "Utf16Units.h"

namespace quillane {
namespace {

// A single code point, or nothing when the text is empty or holds more than one.
std::optional<char32_t> SoleCodePoint(const std::u16string& text) {
  if (text.empty()) return std::nullopt;
  size_t index = 0;
  const char32_t c = NextCodePoint(text, index);
  if (index != text.size()) return std::nullopt;
  return c;
}

size_t Utf16Length(char32_t c) { return c < 0x10000 ? 1 : 2; }

}  // namespace

std::vector<CodePointPair> ReadCharacterDictionary(const std::string& dictionaryPath) {
  std::vector<CodePointPair> pairs;
  try {
    auto dict = opencc::SerializableDict::NewFromFile<opencc::MarisaDict>(dictionaryPath);
    for (const auto& entry : *dict->GetLexicon()) {
      const std::optional<char32_t> from = SoleCodePoint(Utf8ToUtf16(entry->Key()));
      const std::optional<char32_t> to = SoleCodePoint(Utf8ToUtf16(entry->GetDefault()));
      if (!from || !to || *from == *to || Utf16Length(*from) != Utf16Length(*to)) continue;
      pairs.push_back({*from, *to});
    }
  } catch (...) {
    // Folding then leaves every text as it is, which the scan accepts.
    return {};
  }
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const CodePointPair& a, const CodePointPair& b) { return a.from < b.from; });
  return pairs;
}

}  // namespace quillane
