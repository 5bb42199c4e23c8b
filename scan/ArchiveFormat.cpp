#include "ArchiveFormat.h"

#include <algorithm>
#include <array>

namespace quillane {
namespace {

bool StartsWith(std::span<const uint8_t> bytes, std::string_view mark, size_t at = 0) {
  return bytes.size() >= at + mark.size() &&
         std::equal(mark.begin(), mark.end(), bytes.begin() + static_cast<ptrdiff_t>(at),
                    [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

// A bencoded dictionary opens with 'd' and its first key, a byte string: its length in digits
// and a colon.
bool LooksBencoded(std::span<const uint8_t> bytes) {
  if (bytes.size() < 3 || bytes[0] != 'd') return false;
  size_t digits = 1;
  while (digits < bytes.size() && digits < 8 && bytes[digits] >= '0' && bytes[digits] <= '9')
    ++digits;
  return digits > 1 && digits < bytes.size() && bytes[digits] == ':';
}

}  // namespace

ContainerKind SniffContainer(std::span<const uint8_t> bytes) {
  using namespace std::string_view_literals;
  static constexpr std::array kArchiveMarks = {
      "PK\x03\x04"sv,            // zip, its first entry
      "PK\x05\x06"sv,            // zip without entries
      "PK\x07\x08"sv,            // zip split into pieces
      "7z\xBC\xAF\x27\x1C"sv,    // 7z
      "Rar!\x1A\x07\x00"sv,      // rar 4
      "Rar!\x1A\x07\x01\x00"sv,  // rar 5
  };
  static constexpr std::array kCompressorMarks = {
      "\x1F\x8B"sv,  // gzip
      "BZh"sv,       // bzip2
      "\xFD"
      "7zXZ\x00"sv,          // xz
      "\x28\xB5\x2F\xFD"sv,  // zstd
  };
  for (std::string_view mark : kArchiveMarks)
    if (StartsWith(bytes, mark)) return ContainerKind::Archive;
  if (StartsWith(bytes, "ustar", 257)) return ContainerKind::Archive;
  for (std::string_view mark : kCompressorMarks)
    if (StartsWith(bytes, mark)) return ContainerKind::CompressedStream;
  if (LooksBencoded(bytes)) return ContainerKind::Bencoded;
  return ContainerKind::None;
}

bool Rar5HidesItsNames(std::span<const uint8_t> bytes) {
  // The mark, the first header's CRC-32, then its size and type as variable-length integers
  // (seven bits a byte, the high bit set on every byte but the last).
  constexpr size_t kMark = 8;
  if (!StartsWith(bytes, "Rar!\x1A\x07\x01\x00")) return false;
  size_t at = kMark + 4;
  const auto number = [&](uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64 && at < bytes.size(); shift += 7) {
      const uint8_t byte = bytes[at++];
      value |= uint64_t{byte & 0x7Fu} << shift;
      if ((byte & 0x80) == 0) return true;
    }
    return false;
  };
  uint64_t size = 0;
  uint64_t type = 0;
  constexpr uint64_t kEncryptionHeader = 4;
  return number(size) && number(type) && type == kEncryptionHeader;
}

std::string_view ArchiveSkipName(ArchiveSkip reason) {
  switch (reason) {
    case ArchiveSkip::TooBig:
      return "too_big";
    case ArchiveSkip::TooDeep:
      return "too_deep";
    case ArchiveSkip::Encrypted:
      return "encrypted";
    case ArchiveSkip::Unreadable:
      break;
  }
  return "unreadable";
}

}  // namespace quillane
