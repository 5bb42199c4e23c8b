#include "PictureHeaderSides.h"

#include <cstring>

namespace quillane {
namespace {

bool StartsWith(std::span<const uint8_t> bytes, const char* text, size_t length) {
  return bytes.size() >= length && std::memcmp(bytes.data(), text, length) == 0;
}

uint32_t Big32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

uint32_t Little16(const uint8_t* bytes) { return bytes[0] | uint32_t{bytes[1]} << 8; }

}  // namespace

std::optional<PictureSides> SidesFromPictureHeader(std::span<const uint8_t> bytes) {
  // The signature, then the IHDR chunk's length and type, then its width and height.
  constexpr size_t kPngSidesEnd = 24;
  if (StartsWith(bytes, "\x89PNG\r\n\x1A\n", 8) && bytes.size() >= kPngSidesEnd &&
      std::memcmp(bytes.data() + 12, "IHDR", 4) == 0)
    return PictureSides{Big32(bytes.data() + 16), Big32(bytes.data() + 20)};
  constexpr size_t kGifSidesEnd = 10;
  if ((StartsWith(bytes, "GIF87a", 6) || StartsWith(bytes, "GIF89a", 6)) &&
      bytes.size() >= kGifSidesEnd)
    return PictureSides{Little16(bytes.data() + 6), Little16(bytes.data() + 8)};
  return std::nullopt;
}

}  // namespace quillane
