/*
 * Hands SniffContent short byte strings built in memory and checks whether it answers picture,
 * video or neither. B turns string literals into bytes, while BmpStart and TransportPackets
 * assemble the formats whose cases vary by header field or by packet. The table test goes through
 * recognisable beginnings first and then near misses, so a match made too loosely shows up as well
 * as one that is missed. A second test cuts a transport stream down to the last byte it needs and
 * then one shorter, which ties the result to how far the sniffing has to look.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentKind.h"

namespace {

using quillane::ContentKind;
using quillane::SniffContent;
using Bytes = std::vector<uint8_t>;

// Taking the array by reference keeps its length, so zero bytes inside the text survive; N - 1
// drops the terminating one. B("\xFF\xD8") has N = 3 and gives two bytes.
template <size_t N>
Bytes B(const char (&text)[N]) {
  return Bytes(text, text + N - 1);
}

// A BMP file header and the start of a bitmap header: header length, width, height, planes
// and bits per pixel, the sides 16-bit in the 12-byte header, 32-bit in the others.
Bytes BmpStart(uint32_t headerLength, uint32_t pixelOffset, uint16_t planes) {
  Bytes bytes = B("BM");
  const auto put = [&](uint32_t value, int length) {
    // Low byte first, as BMP stores its numbers: put(54, 4) appends 36 00 00 00 in hex.
    for (int i = 0; i < length; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  put(pixelOffset + 300, 4);
  put(0, 4);
  // The file header takes 14 bytes, so pixels can start at 14 + 40 = 54 or 14 + 12 = 26 at the
  // earliest; the case with offset 20 and a 40-byte header points inside the headers.
  put(pixelOffset, 4);
  put(headerLength, 4);
  const int side = headerLength == 12 ? 2 : 4;
  put(10, side);
  put(10, side);
  put(planes, 2);
  put(24, 2);
  return bytes;
}

// `count` transport packets of `size` bytes, each with 0x47 where the sync byte belongs
// (after a 4-byte time code in 192-byte packets).
Bytes TransportPackets(size_t size, int count, size_t brokenPacket = 99) {
  Bytes bytes(size * count, 0xFF);
  for (int i = 0; i < count; ++i) {
    // The sync byte sits 188 bytes before the packet's end: at 0 in a 188-byte packet, at 4 in a
    // 192-byte one. The 0xFF filler cannot pass for it. The default `brokenPacket` of 99 lies past
    // the counts used here, so every packet then gets its sync byte.
    if (static_cast<size_t>(i) != brokenPacket) bytes[i * size + (size - 188)] = 0x47;
  }
  return bytes;
}

struct SniffCase {
  const char* name;
  Bytes bytes;
  ContentKind kind;
};

TEST(SniffContent, TellsPicturesAndVideosByTheirFirstBytes) {
  // Some literals are split in two because a hex escape takes every hex digit that follows: \x00
  // directly before AVI would be read as \x00A and then VI.
  const SniffCase cases[] = {
      {"Jpeg", B("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00"), ContentKind::Picture},
      {"Png", B("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR"), ContentKind::Picture},
      {"Gif87a", B("GIF87a\x40\x00\x40\x00"), ContentKind::Picture},
      {"Gif89a", B("GIF89a\x40\x00\x40\x00"), ContentKind::Picture},
      {"Webp", B("RIFF\x24\x00\x00\x00WEBPVP8L"), ContentKind::Picture},
      {"Bmp", BmpStart(40, 54, 1), ContentKind::Picture},
      {"BmpOs2", BmpStart(12, 26, 1), ContentKind::Picture},
      {"Avi",
       B("RIFF\x00\x10\x00\x00"
         "AVI LIST"),
       ContentKind::Video},
      {"Mp4",
       B("\x00\x00\x00\x20"
         "ftypisom\x00\x00\x02\x00"),
       ContentKind::Video},
      // HEIF: a picture by its major brand, or by a compatible one when none says film.
      {"Heic",
       B("\x00\x00\x00\x18"
         "ftypheic\x00\x00\x00\x00mif1heic"),
       ContentKind::Picture},
      {"Avif",
       B("\x00\x00\x00\x1C"
         "ftypavif\x00\x00\x00\x00"
         "avifmif1miaf"),
       ContentKind::Picture},
      {"AvifSequence",
       B("\x00\x00\x00\x18"
         "ftypavis\x00\x00\x00\x00"
         "avismsf1"),
       ContentKind::Picture},
      {"HeifByACompatibleBrand",
       B("\x00\x00\x00\x18"
         "ftypmiaf\x00\x00\x00\x00"
         "miafmif1"),
       ContentKind::Picture},
      {"Mp4ListingAPictureBrand",
       B("\x00\x00\x00\x18"
         "ftypmp42\x00\x00\x00\x00"
         "mif1isom"),
       ContentKind::Video},
      {"FilmBrandAfterAPictureBrand",
       B("\x00\x00\x00\x18"
         "ftypmiaf\x00\x00\x00\x00"
         "mif1mp41"),
       ContentKind::Video},
      {"PictureBrandPastTheFileTypeBox",
       B("\x00\x00\x00\x14"
         "ftypmiaf\x00\x00\x00\x00"
         "miafmif1"),
       ContentKind::Video},
      {"QuickTimeMovieFirst", B("\x00\x00\x10\x00moovmvhd"), ContentKind::Video},
      {"QuickTimeDataFirst", B("\x00\x00\x00\x00mdat"), ContentKind::Video},
      {"QuickTimeWide", B("\x00\x00\x00\x08wide\x00\x00\x10\x00mdat"), ContentKind::Video},
      {"QuickTimeFree",
       B("\x00\x00\x00\x10"
         "free"),
       ContentKind::Video},
      {"Asf", B("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"),
       ContentKind::Video},
      {"MpegProgramStream", B("\x00\x00\x01\xBA\x44\x00\x04"), ContentKind::Video},
      {"MpegTransportStream", TransportPackets(188, 3), ContentKind::Video},
      {"M2ts", TransportPackets(192, 3), ContentKind::Video},
      {"RealMedia", B(".RMF\x00\x00\x00\x12"), ContentKind::Video},
      {"Matroska", B("\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01"), ContentKind::Video},
      {"Flv", B("FLV\x01\x05\x00\x00\x00\x09"), ContentKind::Video},
      // Near misses: a signature cut short, another RIFF form, text that starts alike.
      {"Empty", {}, ContentKind::None},
      {"PlainText", B("Hello, world\n"), ContentKind::None},
      {"JpegCutShort", B("\xFF\xD8"), ContentKind::None},
      {"PngWithoutItsLineEnds", B("\x89PNG\x0A\x0A\x1A\x0A"), ContentKind::None},
      {"Gif90", B("GIF90a\x40\x00"), ContentKind::None},
      {"RiffWave", B("RIFF\x24\x00\x00\x00WAVEfmt "), ContentKind::None},
      {"RiffCutShort", B("RIFF\x24\x00\x00\x00WE"), ContentKind::None},
      {"TextStartingWithBM",
       B("BMW and Audi: a price list of the cars sold last year, with notes\n"), ContentKind::None},
      {"BmpWithAnUnknownHeaderLength", BmpStart(41, 55, 1), ContentKind::None},
      {"BmpWithTwoPlanes", BmpStart(40, 54, 2), ContentKind::None},
      {"BmpWithPixelsInsideItsHeader", BmpStart(40, 20, 1), ContentKind::None},
      {"BmpHeaderCutShort", B("BM\x36\x01\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00"),
       ContentKind::None},
      {"BoxWithAnImpossibleSize",
       B("\x00\x00\x00\x04"
         "ftypisom"),
       ContentKind::None},
      {"TypeAtTheWrongPlace", B("ftypisom\x00\x00\x00\x00"), ContentKind::None},
      {"MpegVideoStartCodeOtherThanAPack", B("\x00\x00\x01\xB3\x14\x00"), ContentKind::None},
      {"TransportStreamOfTwoPackets", TransportPackets(188, 2), ContentKind::None},
      {"TransportStreamWithALostSync", TransportPackets(188, 3, 1), ContentKind::None},
      {"AsfGuidWithOneByteWrong",
       B("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6D"), ContentKind::None},
      {"FlvOfAnotherVersion", B("FLV\x02\x05"), ContentKind::None},
      {"RealMediaInLowerCase", B(".rmf\x00\x00"), ContentKind::None},
  };
  for (const SniffCase& c : cases) {
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the name tells
    // which one failed.
    EXPECT_EQ(SniffContent(c.bytes), c.kind) << c.name;
  }
}

TEST(SniffContent, NeedsNoMoreThanItsFirstBytes) {
  // M2TS reaches furthest: the third packet's sync byte, after its time code.
  Bytes bytes = TransportPackets(192, 3);
  // Keeps bytes 0 to 388, the last being the third packet's sync byte at 2 * 192 + 4.
  bytes.resize(2 * 192 + 4 + 1);
  ASSERT_LE(bytes.size(), quillane::kContentSniffBytes);
  EXPECT_EQ(SniffContent(bytes), ContentKind::Video);
  // One byte less leaves two sync bytes, which are too few to call it video.
  bytes.pop_back();
  EXPECT_EQ(SniffContent(bytes), ContentKind::None);
}

}  // namespace
