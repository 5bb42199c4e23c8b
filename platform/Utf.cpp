#include "Utf.h"

#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace quillane {
namespace {

// ICU counts in int32_t, and a UTF-8 buffer for a text of 2^30 units already overflows it, so
// long texts go through in pieces of at most this many bytes or units, never cutting a
// character.
constexpr size_t kPieceLength = size_t{1} << 24;

// The length of the next piece of `bytes` that ends where a character may end.
size_t Utf8PieceLength(std::string_view bytes) {
  if (bytes.size() <= kPieceLength) return bytes.size();
  int32_t length = static_cast<int32_t>(kPieceLength);
  U8_TRUNCATE_IF_INCOMPLETE(reinterpret_cast<const uint8_t*>(bytes.data()), 0, length);
  return static_cast<size_t>(length);
}

size_t Utf16PieceLength(std::u16string_view text) {
  if (text.size() <= kPieceLength) return text.size();
  return U16_IS_LEAD(text[kPieceLength - 1]) ? kPieceLength - 1 : kPieceLength;
}

}  // namespace

void AppendUtf8AsUtf16(std::string_view bytes, std::u16string& out) {
  // ASCII needs no conversion; most names are plain ASCII.
  size_t i = 0;
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  out.append(bytes.begin(), bytes.begin() + i);

  for (std::string_view rest = bytes.substr(i); !rest.empty();) {
    const std::string_view piece = rest.substr(0, Utf8PieceLength(rest));
    rest.remove_prefix(piece.size());
    const size_t start = out.size();
    out.resize(start + piece.size());  // UTF-16 never needs more units than UTF-8 has bytes
    UErrorCode status = U_ZERO_ERROR;
    int32_t written = 0;
    u_strFromUTF8WithSub(out.data() + start, static_cast<int32_t>(piece.size()), &written,
                         piece.data(), static_cast<int32_t>(piece.size()), 0xFFFD, nullptr,
                         &status);
    out.resize(U_SUCCESS(status) ? start + written : start);
  }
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
  std::string out;
  while (!text.empty()) {
    const std::u16string_view piece = text.substr(0, Utf16PieceLength(text));
    text.remove_prefix(piece.size());
    const size_t start = out.size();
    out.resize(start + piece.size() * 3);  // at most three bytes per unit
    UErrorCode status = U_ZERO_ERROR;
    int32_t written = 0;
    u_strToUTF8WithSub(out.data() + start, static_cast<int32_t>(piece.size() * 3), &written,
                       piece.data(), static_cast<int32_t>(piece.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(start + static_cast<size_t>(written));
  }
  return out;
}

}  // namespace quillane
