/*
 * Finds the Exif block in a JPEG's bytes and reads the picture's orientation from such a block.
 * ExifOfJpeg walks the marker segments and has ExifOfApp1 recognise the block, which comes back as
 * a view into the caller's bytes, so those must outlive it. OrientationFromExif reads a block
 * through TiffNumbers, once the header has told the byte order. A missing block is an empty span,
 * which OrientationFromExif answers with TopLeft.
 */
#include "ExifOrientation.h"

#include <algorithm>
#include <array>

namespace quillane {
namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
constexpr size_t kTiffHeaderSize = 8;
constexpr size_t kDirectoryEntrySize = 12;

// Reads TIFF's numbers in the block's byte order; callers check the bounds first.
class TiffNumbers {
 public:
  TiffNumbers(std::span<const uint8_t> bytes, bool littleEndian)
      : bytes_(bytes), littleEndian_(littleEndian) {}

  uint16_t Short(size_t at) const {
    return littleEndian_ ? bytes_[at] | bytes_[at + 1] << 8 : bytes_[at] << 8 | bytes_[at + 1];
  }
  // The halves change places along with the bytes in them: 08 00 00 00 is 8 in little-endian order
  // and 0x08000000 in big-endian.
  uint32_t Long(size_t at) const {
    const uint32_t first = Short(at);
    const uint32_t second = Short(at + 2);
    return littleEndian_ ? first | second << 16 : first << 16 | second;
  }

 private:
  std::span<const uint8_t> bytes_;
  bool littleEndian_;
};

Orientation OrientationFromValue(uint16_t value) {
  return value >= 1 && value <= 8 ? static_cast<Orientation>(value) : Orientation::TopLeft;
}

}  // namespace

Orientation OrientationFromExif(std::span<const uint8_t> tiff) {
  if (tiff.size() < kTiffHeaderSize) return Orientation::TopLeft;
  const bool little = tiff[0] == 'I' && tiff[1] == 'I';
  const bool big = tiff[0] == 'M' && tiff[1] == 'M';
  if (!little && !big) return Orientation::TopLeft;
  const TiffNumbers numbers(tiff, little);
  if (numbers.Short(2) != 42) return Orientation::TopLeft;
  // Sizes are compared in 64 bits: an offset near 4 GiB must not wrap past the end.
  const uint64_t directory = numbers.Long(4);
  if (directory + 2 > tiff.size()) return Orientation::TopLeft;
  const uint16_t entries = numbers.Short(directory);
  // Stops at the claimed count or at the last entry that fits whole, whichever comes first, so a
  // count too large for the block cannot lead a read past its end.
  for (uint64_t entry = directory + 2, left = entries;
       left > 0 && entry + kDirectoryEntrySize <= tiff.size();
       --left, entry += kDirectoryEntrySize) {
    if (numbers.Short(entry) != kOrientationTag) continue;
    // One SHORT, held in the entry itself.
    if (numbers.Short(entry + 2) != kShortType || numbers.Long(entry + 4) != 1)
      return Orientation::TopLeft;
    // A value shorter than the entry's four-byte value field sits at its start in both byte
    // orders, so this reads a Short at 8 and not a Long.
    return OrientationFromValue(numbers.Short(entry + 8));
  }
  return Orientation::TopLeft;
}

std::span<const uint8_t> ExifOfApp1(std::span<const uint8_t> app1) {
  static constexpr std::array<uint8_t, 6> kExifName = {'E', 'x', 'i', 'f', 0, 0};
  if (app1.size() < kExifName.size() ||
      !std::equal(kExifName.begin(), kExifName.end(), app1.begin()))
    return {};
  return app1.subspan(kExifName.size());
}

std::span<const uint8_t> ExifOfJpeg(std::span<const uint8_t> jpeg) {
  constexpr uint8_t kStartOfScan = 0xDA, kEndOfPicture = 0xD9, kApp1 = 0xE1;
  if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return {};
  size_t at = 2;
  while (at + 2 <= jpeg.size() && jpeg[at] == 0xFF) {
    const uint8_t marker = jpeg[at + 1];
    if (marker == 0xFF) {  // a fill byte before the marker
      ++at;
      continue;
    }
    if (marker == kStartOfScan || marker == kEndOfPicture) return {};
    // Markers that stand alone, without a length: TEM and the restart markers.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    if (at + 4 > jpeg.size()) return {};
    const size_t length = size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
    // The length counts its own two bytes but not the marker: a length of 8 means 6 bytes of data
    // and the next marker at `at + 10`. Below 2, `length - 2` would wrap round.
    if (length < 2 || at + 2 + length > jpeg.size()) return {};
    const std::span<const uint8_t> data = jpeg.subspan(at + 4, length - 2);
    if (marker == kApp1) {
      if (const std::span<const uint8_t> exif = ExifOfApp1(data); !exif.empty()) return exif;
    }
    at += 2 + length;
  }
  return {};
}

}  // namespace quillane
