// Exif orientation read from blocks that tell the truth and from blocks that lie about their
// offsets, counts and types: a lie reads nothing outside the block and leaves the picture
// upright.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExifOrientation.h"

namespace quillane {
namespace {

using Bytes = std::vector<uint8_t>;

// One directory entry as the cases describe it. `type` and `count` can contradict `value`, which
// is written as 16 bits whatever they say.
struct Entry {
  uint16_t tag, type;
  uint32_t count;
  uint16_t value;
};

// A TIFF block: the header (byte order, 42, the first directory's offset), then at
// `directory` a count of entries that may claim more than follow, and the entries.
Bytes Tiff(bool bigEndian, uint32_t directory, uint16_t claimed,
           const std::vector<Entry>& entries) {
  Bytes out;
  const auto put = [&](uint32_t number, int bytes) {
    for (int i = 0; i < bytes; ++i)
      out.push_back(static_cast<uint8_t>(number >> 8 * (bigEndian ? bytes - 1 - i : i)));
  };
  out.push_back(bigEndian ? 'M' : 'I');
  out.push_back(bigEndian ? 'M' : 'I');
  put(42, 2);
  put(directory, 4);
  // Fills the gap between the header and a directory further on: offset 8 adds nothing, offset 40
  // adds 32 zeros. The max keeps an offset under 8 from cutting the header.
  out.resize(std::max<size_t>(out.size(), directory), 0);
  put(claimed, 2);
  // An entry takes 12 bytes, and no next-directory offset follows the last one, so a block with
  // one entry at offset 8 is 8 + 2 + 12 = 22 bytes long.
  for (const Entry& e : entries) {
    put(e.tag, 2);
    put(e.type, 2);
    put(e.count, 4);
    put(e.value, 2);
    put(0, 2);
  }
  return out;
}

// Cutting the 22-byte block to 9 leaves half of the entry count. Cutting it to 21 loses only the
// last padding byte: the value is still there, yet the entry is incomplete and has to be ignored.
Bytes Cut(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

constexpr uint16_t kOrientation = 0x0112, kShort = 3, kLong = 4;

struct ExifCase {
  const char* name;
  Bytes tiff;
  Orientation expected;
};

class ExifOrientation : public ::testing::TestWithParam<ExifCase> {};

TEST_P(ExifOrientation, IsReadOrLeftUpright) {
  EXPECT_EQ(OrientationFromExif(GetParam().tiff), GetParam().expected);
}

// A well-formed entry with another tag, which the reader has to step over; used before the
// orientation and in its place.
const Entry kWidth{0x0100, kShort, 1, 640};

// TopLeft means upright, and it is expected wherever the block is malformed or has no usable
// orientation. The valid cases therefore use other values, so that a reader which gives up cannot
// pass them.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ExifOrientation,
    ::testing::Values(
        ExifCase{"LittleEndian", Tiff(false, 8, 1, {{kOrientation, kShort, 1, 6}}),
                 Orientation::RightTop},
        ExifCase{"BigEndian", Tiff(true, 8, 1, {{kOrientation, kShort, 1, 8}}),
                 Orientation::LeftBottom},
        ExifCase{"AfterOtherEntries", Tiff(true, 8, 2, {kWidth, {kOrientation, kShort, 1, 3}}),
                 Orientation::BottomRight},
        ExifCase{"DirectoryFurtherOn", Tiff(false, 40, 1, {{kOrientation, kShort, 1, 5}}),
                 Orientation::LeftTop},
        ExifCase{"NoOrientationTag", Tiff(false, 8, 1, {kWidth}), Orientation::TopLeft},
        ExifCase{"ValueZero", Tiff(false, 8, 1, {{kOrientation, kShort, 1, 0}}),
                 Orientation::TopLeft},
        ExifCase{"ValueNine", Tiff(false, 8, 1, {{kOrientation, kShort, 1, 9}}),
                 Orientation::TopLeft},
        ExifCase{"NotAShort", Tiff(false, 8, 1, {{kOrientation, kLong, 1, 6}}),
                 Orientation::TopLeft},
        ExifCase{"TwoValues", Tiff(false, 8, 1, {{kOrientation, kShort, 2, 6}}),
                 Orientation::TopLeft},
        ExifCase{"UnknownByteOrder",
                 [] {
                   Bytes tiff = Tiff(false, 8, 1, {{kOrientation, kShort, 1, 6}});
                   // Leaves "IM", which is neither of the two byte orders.
                   tiff[1] = 'M';
                   return tiff;
                 }(),
                 Orientation::TopLeft},
        ExifCase{"WrongMagicNumber",
                 [] {
                   Bytes tiff = Tiff(false, 8, 1, {{kOrientation, kShort, 1, 6}});
                   // In little-endian order the low byte of 42 comes first, at index 2.
                   tiff[2] = 43;
                   return tiff;
                 }(),
                 Orientation::TopLeft},
        ExifCase{"DirectoryPastTheEnd", Cut(Tiff(false, 8, 1, {{kOrientation, kShort, 1, 6}}), 9),
                 Orientation::TopLeft},
        ExifCase{"DirectoryOffsetNearFourGigabytes",
                 [] {
                   Bytes tiff = Tiff(false, 8, 1, {{kOrientation, kShort, 1, 6}});
                   // Bytes 4 to 7 hold the directory's offset, now 0xFFFFFFFF. Adding the 2 bytes
                   // of the count in 32 bits would wrap to 1 and seem to lie inside the block.
                   std::fill(tiff.begin() + 4, tiff.begin() + 8, 0xFF);
                   return tiff;
                 }(),
                 Orientation::TopLeft},
        // The count claims more entries than the block holds: those inside are still read.
        ExifCase{"CountClaimsTooManyTagInside",
                 Tiff(false, 8, 60000, {kWidth, {kOrientation, kShort, 1, 7}}),
                 Orientation::RightBottom},
        ExifCase{"CountClaimsTooMany", Tiff(false, 8, 60000, {kWidth, kWidth}),
                 Orientation::TopLeft},
        ExifCase{"EntryCutShort", Cut(Tiff(false, 8, 1, {{kOrientation, kShort, 1, 6}}), 21),
                 Orientation::TopLeft},
        ExifCase{"HeaderCutShort", Bytes{'I', 'I', 42, 0, 8}, Orientation::TopLeft},
        ExifCase{"Empty", Bytes{}, Orientation::TopLeft}),
    [](const auto& info) { return std::string(info.param.name); });

// APP1 data: "Exif", two zeros, then the block.
Bytes App1(const std::string& name, const Bytes& block) {
  Bytes out(name.begin(), name.end());
  out.insert(out.end(), block.begin(), block.end());
  return out;
}

// A JPEG's first segments: the start marker, then each segment with its marker and length.
Bytes JpegWithSegments(const std::vector<std::pair<uint8_t, Bytes>>& segments) {
  Bytes out = {0xFF, 0xD8};
  for (const auto& [marker, data] : segments) {
    // The length is big-endian and counts its own two bytes but not the marker: 14 bytes of data
    // give 16, written as 00 10.
    out.insert(out.end(), {0xFF, marker, static_cast<uint8_t>((data.size() + 2) >> 8),
                           static_cast<uint8_t>(data.size() + 2)});
    out.insert(out.end(), data.begin(), data.end());
  }
  return out;
}

// Must stay above kExifApp1, which is built from it: globals in one file are initialised in the
// order they are declared.
const Bytes kBlock = Tiff(false, 8, 1, {{kOrientation, kShort, 1, 6}});
// The explicit length keeps the two zeros, at which a plain C string would end.
const Bytes kExifApp1 = App1(std::string("Exif\0\0", 6), kBlock);

struct JpegCase {
  const char* name;
  Bytes jpeg;
  bool found;
};

class JpegExif : public ::testing::TestWithParam<JpegCase> {};

TEST_P(JpegExif, IsFoundOnlyWhereItIs) {
  // The result is compared with the bare block, so the six bytes of the name must not be part of
  // it.
  const std::span<const uint8_t> exif = ExifOfJpeg(GetParam().jpeg);
  if (GetParam().found)
    EXPECT_TRUE(std::equal(exif.begin(), exif.end(), kBlock.begin(), kBlock.end()));
  else
    EXPECT_TRUE(exif.empty());
}

// XMP data also travels in APP1, so the marker alone does not identify Exif. The overlong segment
// is cut one byte short: 2 for the start marker, 4 for marker and length, then the data less one.
// A length of 1 cannot even cover its own field.
INSTANTIATE_TEST_SUITE_P(
    Segments, JpegExif,
    ::testing::Values(
        JpegCase{"AfterJfif", JpegWithSegments({{0xE0, Bytes(14, 1)}, {0xE1, kExifApp1}}), true},
        JpegCase{"AfterXmp",
                 JpegWithSegments({{0xE1, App1("http://ns.adobe.com/xap/1.0/", {0})},
                                   {0xE1, kExifApp1}}),
                 true},
        JpegCase{"AfterFillBytes",
                 [] {
                   Bytes jpeg = JpegWithSegments({{0xE1, kExifApp1}});
                   // JPEG allows extra 0xFF bytes ahead of a marker; the file now starts FF D8 FF
                   // FF FF E1.
                   jpeg.insert(jpeg.begin() + 2, {0xFF, 0xFF});
                   return jpeg;
                 }(),
                 true},
        JpegCase{"AfterTheScanStarts", JpegWithSegments({{0xDA, Bytes(10, 0)}, {0xE1, kExifApp1}}),
                 false},
        JpegCase{"SegmentLongerThanTheFile",
                 Cut(JpegWithSegments({{0xE1, kExifApp1}}), 2 + 4 + kExifApp1.size() - 1), false},
        JpegCase{"LengthUnderTwo", Bytes{0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x01, 'E', 'x'}, false},
        JpegCase{"ExifNameCutShort", JpegWithSegments({{0xE1, Bytes{'E', 'x', 'i', 'f'}}}), false},
        JpegCase{"NotAJpeg", Bytes{0x89, 'P', 'N', 'G'}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillane
