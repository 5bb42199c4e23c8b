#include "ContentKind.h"

#include <cstring>

#include "PictureFormat.h"

namespace quillane {

namespace {

bool HasAt(std::span<const uint8_t> bytes, size_t offset, const void* signature, size_t length) {
  return bytes.size() >= offset + length &&
         std::memcmp(bytes.data() + offset, signature, length) == 0;
}

bool HasTextAt(std::span<const uint8_t> bytes, size_t offset, const char* text) {
  return HasAt(bytes, offset, text, std::strlen(text));
}

uint32_t Big32(std::span<const uint8_t> bytes, size_t offset) {
  return uint32_t{bytes[offset]} << 24 | bytes[offset + 1] << 16 | bytes[offset + 2] << 8 |
         bytes[offset + 3];
}

// An ISO media file (MP4, MOV, 3GP) starts with a box: its size, then its type. New files put
// the file-type box first; old QuickTime files start with the movie, its data or free space.
// The size must be one a box can have: 0 (to the end), 1 (64-bit size follows) or at least 8.
bool IsIsoMedia(std::span<const uint8_t> bytes) {
  if (bytes.size() < 8) return false;
  const uint32_t size = Big32(bytes, 0);
  if (size >= 2 && size < 8) return false;
  for (const char* type : {"ftyp", "moov", "mdat", "wide", "free"}) {
    if (HasTextAt(bytes, 4, type)) return true;
  }
  return false;
}

// MPEG transport streams are 188-byte packets, each starting with 0x47; Blu-ray's M2TS puts a
// 4-byte time code before each, making them 192 bytes. Three packets in a row are required.
bool IsTransportStream(std::span<const uint8_t> bytes) {
  for (const size_t packet : {size_t{188}, size_t{192}}) {
    const size_t start = packet - 188;
    if (bytes.size() > start + 2 * packet && bytes[start] == 0x47 &&
        bytes[start + packet] == 0x47 && bytes[start + 2 * packet] == 0x47) {
      return true;
    }
  }
  return false;
}

bool IsVideo(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kAsfHeader[] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                           0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
  static constexpr uint8_t kMpegPack[] = {0x00, 0x00, 0x01, 0xBA};
  static constexpr uint8_t kMatroska[] = {0x1A, 0x45, 0xDF, 0xA3};
  return (HasTextAt(bytes, 0, "RIFF") && HasTextAt(bytes, 8, "AVI ")) || IsIsoMedia(bytes) ||
         HasAt(bytes, 0, kAsfHeader, sizeof kAsfHeader) ||
         HasAt(bytes, 0, kMpegPack, sizeof kMpegPack) || IsTransportStream(bytes) ||
         HasTextAt(bytes, 0, ".RMF") || HasAt(bytes, 0, kMatroska, sizeof kMatroska) ||
         HasTextAt(bytes, 0, "FLV\x01");
}

}  // namespace

ContentKind SniffContent(std::span<const uint8_t> firstBytes) {
  if (PictureFormatOf(firstBytes) != PictureFormat::None) return ContentKind::Picture;
  if (IsVideo(firstBytes)) return ContentKind::Video;
  return ContentKind::None;
}

}  // namespace quillane
