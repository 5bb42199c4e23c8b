#include "PictureFormat.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace quillane {

namespace {

bool StartsWith(std::span<const uint8_t> bytes, size_t offset, const char* text) {
  const size_t length = std::strlen(text);
  return bytes.size() >= offset + length && std::memcmp(bytes.data() + offset, text, length) == 0;
}

uint32_t Little16(std::span<const uint8_t> bytes, size_t offset) {
  return bytes[offset] | bytes[offset + 1] << 8;
}

uint32_t Little32(std::span<const uint8_t> bytes, size_t offset) {
  return Little16(bytes, offset) | Little16(bytes, offset + 2) << 16;
}

uint32_t Big32(std::span<const uint8_t> bytes, size_t offset) {
  return uint32_t{bytes[offset]} << 24 | uint32_t{bytes[offset + 1]} << 16 |
         uint32_t{bytes[offset + 2]} << 8 | bytes[offset + 3];
}

// A brand as the four bytes that name it, read big-endian.
constexpr uint32_t Brand(const char (&name)[5]) {
  return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 |
         uint32_t(uint8_t(name[2])) << 8 | uint8_t(name[3]);
}

// HEIF's brands for still pictures (HEVC-coded, the general one, AV1-coded) and for sequences
// of them, whose primary picture is read.
constexpr uint32_t kPictureBrands[] = {Brand("heic"), Brand("heix"), Brand("heim"), Brand("heis"),
                                       Brand("mif1"), Brand("mif2"), Brand("avif"), Brand("msf1"),
                                       Brand("hevc"), Brand("hevx"), Brand("avis")};
// Brands that make a file a film whatever else it claims: an MP4 or QuickTime film may list a
// picture brand too, for a cover picture in its metadata.
constexpr uint32_t kFilmBrands[] = {Brand("isom"), Brand("iso2"), Brand("mp41"), Brand("mp42"),
                                    Brand("qt  "), Brand("M4V "), Brand("avc1"), Brand("dash"),
                                    Brand("3gp4"), Brand("3gp5"), Brand("3gp6")};
// Files list a handful of compatible brands; a box claiming more is read this far only.
constexpr size_t kMostCompatibleBrands = 32;

template <size_t N>
bool Among(uint32_t brand, const uint32_t (&brands)[N]) {
  return std::find(std::begin(brands), std::end(brands), brand) != std::end(brands);
}

// A HEIF file starts with its file-type box: size, "ftyp", major brand, minor version, then
// compatible brands to the box's end. A picture when its major brand is a picture brand, or a
// compatible brand is and no brand says film.
bool IsHeif(std::span<const uint8_t> bytes) {
  constexpr size_t kBrands = 16;
  if (!StartsWith(bytes, 4, "ftyp") || bytes.size() < kBrands) return false;
  const size_t end =
      std::min<size_t>({Big32(bytes, 0), bytes.size(), kBrands + 4 * kMostCompatibleBrands});
  if (end < kBrands) return false;
  const uint32_t major = Big32(bytes, 8);
  if (Among(major, kPictureBrands)) return true;
  if (Among(major, kFilmBrands)) return false;
  bool picture = false;
  for (size_t at = kBrands; at + 4 <= end; at += 4) {
    const uint32_t brand = Big32(bytes, at);
    if (Among(brand, kFilmBrands)) return false;
    picture = picture || Among(brand, kPictureBrands);
  }
  return picture;
}

}  // namespace

PictureFormat PictureFormatOf(std::span<const uint8_t> firstBytes) {
  if (StartsWith(firstBytes, 0, "\xFF\xD8\xFF")) return PictureFormat::Jpeg;
  if (StartsWith(firstBytes, 0, "\x89PNG\r\n\x1A\n")) return PictureFormat::Png;
  if (StartsWith(firstBytes, 0, "GIF87a") || StartsWith(firstBytes, 0, "GIF89a")) {
    return PictureFormat::Gif;
  }
  if (StartsWith(firstBytes, 0, "RIFF") && StartsWith(firstBytes, 8, "WEBP")) {
    return PictureFormat::WebP;
  }
  if (ReadBmpHeader(firstBytes)) return PictureFormat::Bmp;
  if (IsHeif(firstBytes)) return PictureFormat::Heif;
  return PictureFormat::None;
}

std::optional<BmpHeader> ReadBmpHeader(std::span<const uint8_t> firstBytes) {
  // The file header (14 bytes), then the bitmap header, whose length says which one it is:
  // 12 for the OS/2 one with 16-bit sides, the others with 32-bit sides.
  constexpr size_t kFileHeader = 14;
  if (!StartsWith(firstBytes, 0, "BM") || firstBytes.size() < kFileHeader + 4) return {};
  const uint32_t fileSize = Little32(firstBytes, 2);
  const uint32_t pixelOffset = Little32(firstBytes, 10);
  const uint32_t headerSize = Little32(firstBytes, kFileHeader);
  // The fields read below: up to the planes, 16-bit after 32-bit or 16-bit sides.
  if (firstBytes.size() < kFileHeader + (headerSize == 12 ? 10 : 14)) return {};
  constexpr uint32_t kHeaderSizes[] = {12, 16, 40, 52, 56, 64, 108, 124};
  if (std::find(std::begin(kHeaderSizes), std::end(kHeaderSizes), headerSize) ==
      std::end(kHeaderSizes)) {
    return {};
  }
  // Writers may leave the file size zero; when given it must hold the pixel offset.
  if (pixelOffset < kFileHeader + headerSize || (fileSize != 0 && fileSize < pixelOffset)) {
    return {};
  }
  BmpHeader header;
  uint32_t planes = 0;
  if (headerSize == 12) {
    header.width = Little16(firstBytes, 18);
    header.height = Little16(firstBytes, 20);
    planes = Little16(firstBytes, 22);
  } else {
    header.width = Little32(firstBytes, 18);
    const int32_t height = static_cast<int32_t>(Little32(firstBytes, 22));
    // A negative height means rows stored top-down.
    header.height = height < 0 ? 0u - static_cast<uint32_t>(height) : height;
    planes = Little16(firstBytes, 26);
    if (static_cast<int32_t>(header.width) < 0) return {};
  }
  if (planes != 1 || header.width == 0 || header.height == 0) return {};
  return header;
}

}  // namespace quillane
