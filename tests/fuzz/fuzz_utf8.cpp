// Utf8ToUtf16 on any bytes, against a decoder written here from the table of well-formed
// UTF-8 sequences: each maximal start of a well-formed sequence that breaks off (and each byte
// that cannot start one) becomes one U+FFFD, the way ICU and the W3C encoding standard count.
// The result is always well-formed UTF-16, never longer than the input, and appending keeps
// what was there.

#include <unicode/utf16.h>

#include "FuzzSupport.h"
#include "Utf.h"

namespace {

std::u16string Reference(std::string_view bytes) {
  std::u16string out;
  size_t i = 0;
  const auto at = [&](size_t k) { return static_cast<uint8_t>(bytes[k]); };
  while (i < bytes.size()) {
    const uint8_t lead = at(i);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    }
    if (length == 0) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t c = lead & (0xFF >> (length + 1));
    size_t k = 1;
    for (; k < length && i + k < bytes.size(); ++k) {
      const uint8_t b = at(i + k);
      if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) break;
      c = (c << 6) | (b & 0x3F);
    }
    if (k < length) {
      out.push_back(0xFFFD);
    } else if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      out.push_back(U16_LEAD(c));
      out.push_back(U16_TRAIL(c));
    }
    i += k;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillane;
  const std::string_view bytes = fuzz::AsBytes(data, size);
  const std::u16string text = Utf8ToUtf16(bytes);
  FUZZ_CHECK(text.size() <= bytes.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (U16_IS_LEAD(text[i])) {
      FUZZ_CHECK(i + 1 < text.size() && U16_IS_TRAIL(text[i + 1]));
      ++i;
    } else {
      FUZZ_CHECK(!U16_IS_TRAIL(text[i]));
    }
  }
  FUZZ_CHECK(text == Reference(bytes));

  std::u16string appended = u"\u9EC4\xD801";  // ends in half a pair: must stay untouched
  AppendUtf8AsUtf16(bytes, appended);
  FUZZ_CHECK(appended == u"\u9EC4\xD801" + text);

  // Well-formed UTF-8 goes there and back unchanged.
  if (text.find(u'\xFFFD') == std::u16string::npos) FUZZ_CHECK(Utf16ToUtf8(text) == bytes);
  return 0;
}
