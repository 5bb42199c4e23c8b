#include "Utf.h"

#include <unicode/utf8.h>
#include <unicode/ustring.h>

#include <algorithm>

namespace quillane {

void AppendUtf8AsUtf16(std::string_view bytes, std::u16string& out) {
  // ASCII needs no conversion; most names are plain ASCII.
  size_t i = 0;
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  out.append(bytes.begin(), bytes.begin() + i);
  if (i == bytes.size()) return;

  const std::string_view rest = bytes.substr(i);
  const size_t start = out.size();
  out.resize(start + rest.size());  // UTF-16 never needs more units than UTF-8 has bytes
  UErrorCode status = U_ZERO_ERROR;
  int32_t written = 0;
  u_strFromUTF8WithSub(out.data() + start, static_cast<int32_t>(rest.size()), &written,
                       rest.data(), static_cast<int32_t>(rest.size()), 0xFFFD, nullptr, &status);
  out.resize(U_SUCCESS(status) ? start + written : start);
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  AppendUtf8AsUtf16(bytes, out);
  return out;
}

size_t DecodeUtf8(std::string_view bytes, char32_t& codePoint) {
  if (bytes.empty()) return 0;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  int32_t length = 0;
  UChar32 c = 0;
  U8_NEXT(data, length, static_cast<int32_t>(std::min<size_t>(bytes.size(), 4)), c);
  if (c < 0) return 0;
  codePoint = static_cast<char32_t>(c);
  return static_cast<size_t>(length);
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
  std::string out(text.size() * 3, '\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t written = 0;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &written, text.data(),
                     static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  out.resize(U_SUCCESS(status) ? written : 0);
  return out;
}

}  // namespace quillane
