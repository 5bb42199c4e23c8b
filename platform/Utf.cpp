#include "Utf.h"

#include "Utf16Units.h"

namespace quillane {
namespace {

constexpr bool kEncodedSurrogateIsOneCharacter = QUILLANE_ENCODED_SURROGATE_IS_ONE_CHARACTER;

// The range the second byte of a sequence must fall in, by its lead byte: the table of
// well-formed UTF-8 (no over-long forms, no surrogates, nothing past U+10FFFF).
struct LeadRule {
  size_t length;  // 0: the byte starts no sequence
  uint8_t low;
  uint8_t high;
};

LeadRule RuleFor(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// Decodes the sequence at the start of `bytes`. Returns the bytes it takes: the whole sequence
// when it is well-formed (`codePoint` set), else the longest start of one that could still
// have become well-formed, at least one byte, which stands for one U+FFFD.
size_t NextSequence(std::string_view bytes, char32_t& codePoint, bool& wellFormed) {
  const auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  const uint8_t lead = at(0);
  wellFormed = false;
  if (lead < 0x80) {
    codePoint = lead;
    wellFormed = true;
    return 1;
  }
  const LeadRule rule = RuleFor(lead);
  if (rule.length == 0) return 1;
  if (kEncodedSurrogateIsOneCharacter && lead == 0xED && bytes.size() >= 3 && at(1) >= 0xA0 &&
      at(1) <= 0xBF && at(2) >= 0x80 && at(2) <= 0xBF)
    return 3;
  char32_t c = lead & (0xFF >> (rule.length + 1));
  for (size_t i = 1; i < rule.length; ++i) {
    if (i >= bytes.size()) return i;
    const uint8_t byte = at(i);
    const uint8_t low = i == 1 ? rule.low : 0x80;
    const uint8_t high = i == 1 ? rule.high : 0xBF;
    if (byte < low || byte > high) return i;
    c = (c << 6) | (byte & 0x3F);
  }
  codePoint = c;
  wellFormed = true;
  return rule.length;
}

void AppendCodePoint(char32_t c, std::u16string& out) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    out.push_back(LeadSurrogateOf(c));
    out.push_back(TrailSurrogateOf(c));
  }
}

void AppendUtf8Of(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

bool EncodedSurrogateIsOneCharacter() { return kEncodedSurrogateIsOneCharacter; }

void AppendUtf8AsUtf16(std::string_view bytes, std::u16string& out) {
  // ASCII needs no decoding; most names are plain ASCII.
  size_t i = 0;
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  out.append(bytes.begin(), bytes.begin() + i);
  out.reserve(out.size() + bytes.size() - i);  // never more units than bytes
  while (i < bytes.size()) {
    char32_t c = 0;
    bool wellFormed = false;
    i += NextSequence(bytes.substr(i), c, wellFormed);
    AppendCodePoint(wellFormed ? c : kReplacementCharacter, out);
  }
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  AppendUtf8AsUtf16(bytes, out);
  return out;
}

size_t DecodeUtf8(std::string_view bytes, char32_t& codePoint) {
  if (bytes.empty()) return 0;
  char32_t c = 0;
  bool wellFormed = false;
  const size_t length = NextSequence(bytes, c, wellFormed);
  if (!wellFormed) return 0;
  codePoint = c;
  return length;
}

bool IsValidUtf8(std::string_view bytes) {
  char32_t codePoint = 0;
  while (!bytes.empty()) {
    const size_t length = DecodeUtf8(bytes, codePoint);
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    AppendUtf8Of(IsSurrogate(c) ? kReplacementCharacter : c, out);
  }
  return out;
}

}  // namespace quillane
