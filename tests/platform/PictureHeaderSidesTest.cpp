/*
 * Feeds hand-built starts of picture files to the header reader and compares the width and height
 * it finds, or checks that it finds none. Each case is a byte string with its expected answer, run
 * through one shared test body. Small builders nest length-prefixed boxes for the HEIF cases,
 * while the other formats are spelled out as bytes. Cut, damaged and misleading headers sit beside
 * whole ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "PictureHeaderSides.h"

namespace quillane {
namespace {

struct HeaderCase {
  const char* name;
  // May hold zero bytes, so literals containing them need an explicit length; without it the
  // string would end at the first zero.
  std::string bytes;
  bool known;
  uint32_t width;
  uint32_t height;
};

class PictureHeaderSidesTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(PictureHeaderSidesTest, ReadsTheSidesFromTheHeaderAlone) {
  const std::string& text = GetParam().bytes;
  const auto sides =
      SidesFromPictureHeader({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  // Stops here on a mismatch, so the sides are read only when present. For unknown cases the zeros
  // in the table are never compared.
  ASSERT_EQ(sides.has_value(), GetParam().known);
  if (!sides) return;
  EXPECT_EQ(sides->width, GetParam().width);
  EXPECT_EQ(sides->height, GetParam().height);
}

// Most significant byte first, each cast keeping the low eight bits: 6000 becomes 00 00 17 70.
std::string Big32(uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The length counts its own four bytes and the four of the type, which must be exactly four
// characters. An "ispe" with 12 bytes after its header gets length 20.
std::string Box(const char* type, const std::string& body) {
  return Big32(static_cast<uint32_t>(8 + body.size())) + type + body;
}

// A version and flags ahead of the body.
std::string FullBox(const char* type, uint8_t version, uint8_t flags, const std::string& body) {
  return Box(type,
             std::string{static_cast<char>(version), '\0', '\0', static_cast<char>(flags)} + body);
}

// A HEIF file's start: the primary item `primary`, its sides in the second property (after an
// unrelated one) given to `item`, by 8- or 16-bit property numbers.
std::string HeifStart(uint16_t primary, uint16_t item, bool longNumbers) {
  const std::string ftyp = Box("ftyp", std::string("heic\0\0\0\0mif1heic", 16));
  const std::string ipco = Box(
      "ipco", Box("pixi", std::string(4, '\0')) + FullBox("ispe", 0, 0, Big32(6000) + Big32(4000)));
  // The top bit marks the property as essential and the rest is its number, counted from 1 in
  // "ipco". Both 82 and 80 02 therefore mean property 2, the "ispe".
  const std::string number = longNumbers ? std::string("\x80\x02", 2) : std::string("\x82", 1);
  // Item number, count of two properties, then the properties: item 1 in the short form is 00 01
  // 02 01 82.
  const std::string entry =
      std::string{static_cast<char>(item >> 8), static_cast<char>(item), static_cast<char>(2)} +
      (longNumbers ? std::string("\x00\x01", 2) : std::string("\x01", 1)) + number;
  // The lowest flag bit tells the reader that property numbers take 16 bits, so it must agree with
  // the form used in the entry.
  const std::string ipma = FullBox("ipma", 0, longNumbers ? 1 : 0, Big32(1) + entry);
  const std::string pitm = FullBox(
      "pitm", 0, 0, std::string{static_cast<char>(primary >> 8), static_cast<char>(primary)});
  return ftyp +
         FullBox("meta", 0, 0,
                 FullBox("hdlr", 0, 0, std::string(20, '\0')) + pitm + Box("iprp", ipco + ipma));
}

const std::string kPngSignature("\x89PNG\r\n\x1A\n", 8);
// Thirteen bytes of data: four for each side and five for the remaining fields.
const std::string kIhdrLength("\0\0\0\x0D", 4);

// Formats differ in how they store sides. JPEG puts height before width, WebP stores each side
// less one (0x270F is 9999, giving 10000), and a negative BMP height means rows from the top down
// (0xFFFF8AD0 is -30000, giving 30000). The HEIF cut at 120 bytes falls inside "ispe", which spans
// bytes 110 to 129, before its sides begin at 122.
INSTANTIATE_TEST_SUITE_P(
    Headers, PictureHeaderSidesTest,
    ::testing::Values(
        HeaderCase{"Png",
                   kPngSignature + kIhdrLength + "IHDR" + std::string("\0\0\x4E\x20", 4) +
                       std::string("\0\0\0\x50", 4) + std::string("\x08\x02\0\0\0", 5),
                   true, 20000, 80},
        HeaderCase{"PngLargestSides", kPngSignature + kIhdrLength + "IHDR" + std::string(8, '\xFF'),
                   true, 0xFFFFFFFF, 0xFFFFFFFF},
        HeaderCase{"PngCutInsideTheSides",
                   kPngSignature + kIhdrLength + "IHDR" + std::string("\0\0\x4E\x20\0", 5), false,
                   0, 0},
        HeaderCase{"PngFirstChunkNotIhdr",
                   kPngSignature + kIhdrLength + "IDAT" + std::string(8, '\x01'), false, 0, 0},
        HeaderCase{"Gif89a", std::string("GIF89a\x90\x01\x2C\x01", 10), true, 400, 300},
        HeaderCase{"Gif87a", std::string("GIF87a\xFF\xFF\x01\x00", 10), true, 65535, 1},
        HeaderCase{"GifCut", std::string("GIF89a\x90\x01\x2C", 9), false, 0, 0},
        HeaderCase{"Jpeg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x02\0\0\x01\0\x01\0", 20),
                   false, 0, 0},
        HeaderCase{"JpegFrameAfterFillBytes",
                   std::string("\xFF\xD8\xFF\xFF\xC2\0\x11\x08\x27\x10\x4E\x20\x03", 13), true,
                   20000, 10000},
        HeaderCase{"JpegScanBeforeAnyFrame", std::string("\xFF\xD8\xFF\xDA\0\x08\x01", 7), false, 0,
                   0},
        HeaderCase{"JpegSegmentLengthUnderTwo",
                   std::string("\xFF\xD8\xFF\xE1\0\x01\xFF\xC0\0\x11\x08\0\x10\0\x10", 15), false,
                   0, 0},
        HeaderCase{"WebpExtendedCanvas",
                   std::string("RIFF\x16\0\0\0WEBPVP8X\x0A\0\0\0\0\0\0\0\x0F\x27\0\x0F\x27\0", 30),
                   true, 10000, 10000},
        HeaderCase{"BmpTopDown",
                   std::string("BM", 2) + std::string(12, '\0') +
                       std::string("\x28\0\0\0\x30\x75\0\0\xD0\x8A\xFF\xFF", 12),
                   true, 30000, 30000},
        HeaderCase{"BmpCoreHeader",
                   std::string("BM", 2) + std::string(12, '\0') +
                       std::string("\x0C\0\0\0\x90\x01\x2C\x01\x01\0\x18\0", 12),
                   true, 400, 300},
        HeaderCase{"BmpNoWidth",
                   std::string("BM", 2) + std::string(12, '\0') +
                       std::string("\x28\0\0\0\0\0\0\0\x10\0\0\0", 12),
                   false, 0, 0},
        HeaderCase{"HeifPrimaryItem", HeifStart(1, 1, false), true, 6000, 4000},
        HeaderCase{"HeifSixteenBitPropertyNumbers", HeifStart(7, 7, true), true, 6000, 4000},
        HeaderCase{"HeifSidesOfAnotherItem", HeifStart(1, 2, false), false, 0, 0},
        HeaderCase{"HeifCutInsideItsProperties", HeifStart(1, 1, false).substr(0, 120), false, 0,
                   0},
        HeaderCase{"Empty", "", false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillane
