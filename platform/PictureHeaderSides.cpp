#include "PictureHeaderSides.h"

#include <cstdlib>
#include <cstring>

#include "HeifHeaderSides.h"
#include "PictureFormat.h"

namespace quillane {
namespace {

bool StartsWith(std::span<const uint8_t> bytes, const char* text, size_t length) {
  return bytes.size() >= length && std::memcmp(bytes.data(), text, length) == 0;
}

uint32_t Big32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

uint32_t Big16(const uint8_t* bytes) { return uint32_t{bytes[0]} << 8 | bytes[1]; }
uint32_t Little16(const uint8_t* bytes) { return bytes[0] | uint32_t{bytes[1]} << 8; }
uint32_t Little24(const uint8_t* bytes) { return Little16(bytes) | uint32_t{bytes[2]} << 16; }
uint32_t Little32(const uint8_t* bytes) { return Little24(bytes) | uint32_t{bytes[3]} << 24; }

// The frame header's sides, found by walking the marker segments before it (ITU T.81 B.2).
std::optional<PictureSides> JpegSides(std::span<const uint8_t> bytes) {
  size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) return std::nullopt;
    const uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    // Start of scan or end of picture before any frame header: nothing declared.
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;
    const size_t length = Big16(bytes.data() + at + 2);
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > bytes.size()) return std::nullopt;
      return PictureSides{Big16(bytes.data() + at + 7), Big16(bytes.data() + at + 5)};
    }
    if (length < 2) return std::nullopt;
    at += 2 + length;
  }
  return std::nullopt;
}

// The first chunk of a WebP file: a lossy frame, a lossless one, or the extended header with
// the canvas (the WebP container specification).
std::optional<PictureSides> WebpSides(std::span<const uint8_t> bytes) {
  constexpr size_t kChunk = 12;
  constexpr size_t kData = kChunk + 8;
  if (bytes.size() < kData + 10) return std::nullopt;
  const uint8_t* data = bytes.data() + kData;
  const std::span<const uint8_t> chunk = bytes.subspan(kChunk);
  if (StartsWith(chunk, "VP8X", 4))
    return PictureSides{Little24(data + 4) + 1, Little24(data + 7) + 1};
  if (StartsWith(chunk, "VP8L", 4) && data[0] == 0x2F) {
    const uint32_t bits = Little32(data + 1);
    return PictureSides{(bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
  }
  if (StartsWith(chunk, "VP8 ", 4) && data[3] == 0x9D && data[4] == 0x01 && data[5] == 0x2A)
    return PictureSides{Little16(data + 6) & 0x3FFF, Little16(data + 8) & 0x3FFF};
  return std::nullopt;
}

// The information header after the file header: the old 12-byte form or any later one. A
// negative height is a picture stored from the top.
std::optional<PictureSides> BmpSides(std::span<const uint8_t> bytes) {
  constexpr size_t kInfo = 14;
  if (bytes.size() < kInfo + 12) return std::nullopt;
  const uint32_t headerSize = Little32(bytes.data() + kInfo);
  if (headerSize == 12)
    return PictureSides{Little16(bytes.data() + kInfo + 4), Little16(bytes.data() + kInfo + 6)};
  const auto width = static_cast<int32_t>(Little32(bytes.data() + kInfo + 4));
  const auto height = static_cast<int32_t>(Little32(bytes.data() + kInfo + 8));
  if (headerSize < 40 || width <= 0 || height == INT32_MIN) return std::nullopt;
  return PictureSides{static_cast<uint32_t>(width), static_cast<uint32_t>(std::abs(height))};
}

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
  if (StartsWith(bytes, "\xFF\xD8\xFF", 3)) return JpegSides(bytes);
  if (StartsWith(bytes, "RIFF", 4) && bytes.size() >= 12 &&
      std::memcmp(bytes.data() + 8, "WEBP", 4) == 0)
    return WebpSides(bytes);
  if (StartsWith(bytes, "BM", 2)) return BmpSides(bytes);
  if (PictureFormatOf(bytes) == PictureFormat::Heif) return HeifSides(bytes);
  return std::nullopt;
}

}  // namespace quillane
