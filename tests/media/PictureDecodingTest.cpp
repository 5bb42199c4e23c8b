/*
 * Checks DecodePicture on JPEG, PNG, GIF, WebP and BMP files that are encoded in memory from known
 * block patterns. Well-formed files are decoded and compared with their pattern, exactly or within
 * a tolerance, and their sides with those read from the header alone. Bad files come from patching
 * or cutting good ones at known offsets, and must be refused without leaving any pixels behind.
 * Headers promising enormous pictures are decoded in a forked child with little memory to spare,
 * so that allocating for them first would show up as a failure.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

#include "PictureDecoding.h"
#include "PictureEncoding.h"
#include "PictureHeaderSides.h"

namespace {

using namespace quillane::test;
using quillane::DecodeOutcome;
using quillane::DecodePicture;
using quillane::RgbPicture;
using Bytes = std::vector<uint8_t>;

// Both sides pass the minimum of 64, yet neither is a multiple of 8 or 16, so formats that code in
// blocks have to crop their last column and row: 100 is 6 x 16 + 4 and 70 is 4 x 16 + 6.
constexpr uint32_t kWidth = 100;
constexpr uint32_t kHeight = 70;

DecodeOutcome Decode(const Bytes& bytes, RgbPicture& picture) {
  return DecodePicture(bytes, picture);
}

// Every lossless format gives back exactly the pattern it was made from.
struct LosslessCase {
  const char* name;
  // A function rather than the bytes, so the encoding runs inside the test that needs it and a
  // failure there is reported against that case.
  std::function<Bytes()> encode;
  // Set when `encode` starts from the grey pattern, so that the test compares with the same one.
  bool grey = false;
};

class LosslessDecoding : public testing::TestWithParam<LosslessCase> {};

TEST_P(LosslessDecoding, GivesTheExactPixels) {
  const RgbPicture expected =
      GetParam().grey ? GreyBlockPattern(kWidth, kHeight) : BlockPattern(kWidth, kHeight);
  RgbPicture picture;
  ASSERT_EQ(Decode(GetParam().encode(), picture), DecodeOutcome::Decoded);
  EXPECT_EQ(picture.width, kWidth);
  EXPECT_EQ(picture.height, kHeight);
  EXPECT_TRUE(picture.rgb == expected.rgb);
}

// Must stay above the encoded constants further down: globals in one source file are initialised
// in the order they are defined, and those are made from this one.
const RgbPicture kPattern = BlockPattern(kWidth, kHeight);

// The sides read from a header alone, which the content check reserves memory by, are those the
// decoder gives, for every format and kind the encoders make.
class HeaderSides : public testing::TestWithParam<LosslessCase> {};

// The header is read first and on its own, then the same bytes are decoded. The comparison
// concerns sides only, which is why a lossy encoding can share LosslessCase here.
TEST_P(HeaderSides, AreThoseOfTheDecodedPicture) {
  const Bytes bytes = GetParam().encode();
  const auto sides = quillane::SidesFromPictureHeader(bytes);
  ASSERT_TRUE(sides.has_value());
  RgbPicture picture;
  ASSERT_EQ(Decode(bytes, picture), DecodeOutcome::Decoded);
  EXPECT_EQ(sides->width, picture.width);
  EXPECT_EQ(sides->height, picture.height);
}

// The last argument turns each case's name into the test's name. GoogleTest needs these unique
// within a suite and made of letters and digits, without spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(
    Formats, HeaderSides,
    testing::Values(LosslessCase{"Png", [] { return EncodePng(kPattern, PngLayout::Rgb); }},
                    LosslessCase{"Jpeg", [] { return EncodeJpeg(kPattern); }},
                    LosslessCase{"Gif", [] { return EncodeGif(kPattern); }},
                    LosslessCase{"LossyWebp", [] { return EncodeWebp(kPattern, false); }},
                    LosslessCase{"LosslessWebp", [] { return EncodeWebp(kPattern, true); }},
                    LosslessCase{"Bmp", [] { return EncodeBmp(kPattern); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Exact equality also covers conversions: alpha has to be dropped without blending, 16-bit samples
// have to come back to the same 8-bit values, and interlaced rows have to end up in their final
// places. The palette cases can match only while the pattern keeps within 256 colours.
INSTANTIATE_TEST_SUITE_P(
    Formats, LosslessDecoding,
    testing::Values(
        LosslessCase{"PngRgb", [] { return EncodePng(kPattern, PngLayout::Rgb); }},
        LosslessCase{"PngAlphaDropped", [] { return EncodePng(kPattern, PngLayout::RgbAlpha); }},
        LosslessCase{"PngPalette", [] { return EncodePng(kPattern, PngLayout::Palette); }},
        LosslessCase{"PngGrey",
                     [] { return EncodePng(GreyBlockPattern(kWidth, kHeight), PngLayout::Grey); },
                     true},
        LosslessCase{"Png16Bit", [] { return EncodePng(kPattern, PngLayout::Rgb16); }},
        LosslessCase{"PngInterlaced", [] { return EncodePng(kPattern, PngLayout::RgbInterlaced); }},
        LosslessCase{"Gif", [] { return EncodeGif(kPattern); }},
        LosslessCase{"GifInterlaced", [] { return EncodeGif(kPattern, 1, true); }},
        LosslessCase{"WebpLossless", [] { return EncodeWebp(kPattern, true); }},
        LosslessCase{"Bmp", [] { return EncodeBmp(kPattern); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Lossy formats keep each block's colour near its middle.
struct LossyCase {
  const char* name;
  std::function<Bytes()> encode;
};

class LossyDecoding : public testing::TestWithParam<LossyCase> {};

TEST_P(LossyDecoding, KeepsTheColoursOfTheBlocks) {
  RgbPicture picture;
  ASSERT_EQ(Decode(GetParam().encode(), picture), DecodeOutcome::Decoded);
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);
  // Samples points 16 apart, starting 8 in, and so stays away from block edges, where lossy coding
  // blurs neighbouring colours together. The bounds leave out the partial blocks at the right and
  // bottom: x runs from 8 to 88 and y from 8 to 56, giving 24 points.
  for (uint32_t y = 8; y < 64; y += 16) {
    for (uint32_t x = 8; x < 96; x += 16) {
      const size_t at = (size_t{y} * kWidth + x) * 3;
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(picture.rgb[at + c], kPattern.rgb[at + c], 24) << "x " << x << " y " << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, LossyDecoding,
                         testing::Values(LossyCase{"Jpeg", [] { return EncodeJpeg(kPattern); }},
                                         LossyCase{"Webp",
                                                   [] { return EncodeWebp(kPattern, false); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A JPEG comes out at its full size, whatever its size: the network sees what the model's own
// pipeline sees.
struct FullSizeCase {
  const char* name;
  uint32_t width, height;
};

class JpegFullSize : public testing::TestWithParam<FullSizeCase> {};

// Checks the sides and the amount of data, not the colours. At 4000 x 3000 the buffer must hold
// 36,000,000 bytes; a decoder that scaled down while decoding would fail on the sides first.
TEST_P(JpegFullSize, DecodesEveryPixel) {
  const FullSizeCase& c = GetParam();
  RgbPicture picture;
  ASSERT_EQ(Decode(EncodeJpeg(BlockPattern(c.width, c.height), {.quality = 75}), picture),
            DecodeOutcome::Decoded);
  EXPECT_EQ(picture.width, c.width);
  EXPECT_EQ(picture.height, c.height);
  EXPECT_EQ(picture.rgb.size(), size_t{c.width} * c.height * 3);
}

INSTANTIATE_TEST_SUITE_P(Sizes, JpegFullSize,
                         testing::Values(FullSizeCase{"TwelveMegapixels", 4000, 3000},
                                         FullSizeCase{"WideAndLow", 1000, 300},
                                         FullSizeCase{"OddSides", 501, 461}),
                         [](const auto& info) { return std::string(info.param.name); });

// A JPEG's Exif orientation comes with its rows, which stay as stored; values Exif does not
// define leave the picture upright.
struct OrientationCase {
  const char* name;
  // The APP1 payload handed to the encoder; empty for the case without Exif.
  Bytes app1;
  quillane::Orientation expected;
};

class JpegOrientation : public testing::TestWithParam<OrientationCase> {};

// Orientations 5 to 8 exchange the sides when shown, yet the width must still be the stored one
// and the rows must equal a plain decode of the same file. Turning the picture is left to whoever
// reads `orientation`.
TEST_P(JpegOrientation, IsReadFromItsExif) {
  JpegOptions options;
  options.app1 = GetParam().app1;
  const Bytes jpeg = EncodeJpeg(kPattern, options);
  RgbPicture picture;
  ASSERT_EQ(Decode(jpeg, picture), DecodeOutcome::Decoded);
  EXPECT_EQ(picture.orientation, GetParam().expected);
  EXPECT_EQ(picture.width, kWidth);
  EXPECT_TRUE(picture.rgb == DecodeJpegPlainly(jpeg).rgb);
}

using quillane::Orientation;
// Exif defines 1 to 8, so 0 and 9 test the values just outside. Both byte orders appear because
// the TIFF header inside Exif may declare either. The last case has an APP1 segment that isn't
// Exif, since other metadata uses that marker too.
INSTANTIATE_TEST_SUITE_P(
    Tags, JpegOrientation,
    testing::Values(
        OrientationCase{"NoExif", {}, Orientation::TopLeft},
        OrientationCase{"TopRight", ExifApp1WithOrientation(2), Orientation::TopRight},
        OrientationCase{"BottomRightBigEndian", ExifApp1WithOrientation(3, true),
                        Orientation::BottomRight},
        OrientationCase{"BottomLeft", ExifApp1WithOrientation(4), Orientation::BottomLeft},
        OrientationCase{"LeftTopBigEndian", ExifApp1WithOrientation(5, true), Orientation::LeftTop},
        OrientationCase{"RightTop", ExifApp1WithOrientation(6), Orientation::RightTop},
        OrientationCase{"RightBottom", ExifApp1WithOrientation(7), Orientation::RightBottom},
        OrientationCase{"LeftBottomBigEndian", ExifApp1WithOrientation(8, true),
                        Orientation::LeftBottom},
        OrientationCase{"ZeroIsUpright", ExifApp1WithOrientation(0), Orientation::TopLeft},
        OrientationCase{"NineIsUpright", ExifApp1WithOrientation(9), Orientation::TopLeft},
        OrientationCase{"NotExif", Bytes{'h', 't', 't', 'p', ':', '/', '/'}, Orientation::TopLeft}),
    [](const auto& info) { return std::string(info.param.name); });

// The side rules hold in every format, at the limit and on either side.
struct SizeCase {
  const char* name;
  std::function<Bytes(const RgbPicture&)> encode;
};

class SizeRules : public testing::TestWithParam<SizeCase> {};

// Covers both sides short, then only the width, then only the height, each missing by one pixel in
// the last two. 64 x 64 must pass, which fixes the limit as inclusive.
TEST_P(SizeRules, ASideUnder64IsTooSmall) {
  for (auto [width, height] : {std::pair{14u, 25u}, {63u, 200u}, {200u, 63u}}) {
    RgbPicture picture;
    EXPECT_EQ(Decode(GetParam().encode(BlockPattern(width, height)), picture),
              DecodeOutcome::TooSmall)
        << width << "x" << height;
    EXPECT_TRUE(picture.rgb.empty());
  }
  RgbPicture picture;
  EXPECT_EQ(Decode(GetParam().encode(BlockPattern(64, 64)), picture), DecodeOutcome::Decoded);
  EXPECT_EQ(picture.width, 64u);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SizeRules,
    testing::Values(SizeCase{"Jpeg", [](const RgbPicture& p) { return EncodeJpeg(p); }},
                    SizeCase{"Png",
                             [](const RgbPicture& p) { return EncodePng(p, PngLayout::Rgb); }},
                    SizeCase{"Gif", [](const RgbPicture& p) { return EncodeGif(p); }},
                    SizeCase{"Webp", [](const RgbPicture& p) { return EncodeWebp(p, true); }},
                    SizeCase{"Bmp", [](const RgbPicture& p) { return EncodeBmp(p); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Changes to a well-formed file, at offsets the encoders above fix.
Bytes Truncated(Bytes bytes) {
  // Keeps the first half, so the header survives and the data breaks off.
  bytes.resize(bytes.size() / 2);
  return bytes;
}

// Overwrites bytes without changing the length, so later offsets stay valid. Throws if the patch
// would run past the end, rather than writing outside the vector.
Bytes With(Bytes bytes, size_t offset, std::initializer_list<uint8_t> values) {
  if (offset + values.size() > bytes.size()) throw std::out_of_range("patch past the end");
  std::copy(values.begin(), values.end(), bytes.begin() + offset);
  return bytes;
}

// Gives the offset of the first match's first byte. A missing marker throws, so a changed encoder
// shows up as an error and not as a patch in the wrong place.
size_t Find(const Bytes& bytes, std::initializer_list<uint8_t> marker) {
  const auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
  if (at == bytes.end()) throw std::out_of_range("marker not found");
  return at - bytes.begin();
}

// The start of a JPEG's baseline frame header: length (2), precision, height (2), width (2).
size_t JpegFrameHeader(const Bytes& jpeg) { return Find(jpeg, {0xFF, 0xC0}) + 2; }

// A JPEG cut at `fraction` of its entropy-coded data, with an end marker after the cut: the
// decoder meets a marker where it needs more data.
Bytes JpegCutInItsScan(const Bytes& jpeg, double fraction) {
  // A JPEG segment's length counts its own two bytes, so adding it to the length's offset lands on
  // the first byte of coded data. With three components the length is 12, and the data starts 12
  // bytes after `scanHeader`.
  const size_t scanHeader = Find(jpeg, {0xFF, 0xDA}) + 2;
  const size_t data = scanHeader + (size_t{jpeg[scanHeader]} << 8 | jpeg[scanHeader + 1]);
  const size_t end = jpeg.size() - 2;  // the end marker of the whole file
  // Keeps everything up to the scan data plus the given share of it: of 10,000 data bytes, 0.1
  // keeps 1,000.
  Bytes cut(jpeg.begin(), jpeg.begin() + data + static_cast<size_t>((end - data) * fraction));
  cut.insert(cut.end(), {0xFF, 0xD9});
  return cut;
}

// Our GIFs: header and screen (13 bytes), a 256-colour table, then the first image's
// descriptor (10 bytes: separator, left, top, width, height, flags) and its LZW code size.
constexpr size_t kGifImageDescriptor = 13 + 256 * 3;

// A PNG whose header chunk holds the given sides, its checksum made again to match.
Bytes PngWithSides(uint32_t width, uint32_t height) {
  // After the 8-byte signature come the chunk's length at 8, its type at 12, the big-endian width
  // at 16 and the height at 20.
  Bytes png = EncodePng(kPattern, PngLayout::Rgb);
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
  }
  // The checksum covers the type and the 13 data bytes, 17 from offset 12, and is stored at 29.
  // Left stale, it would let a decoder refuse the file as damaged before its sides mattered.
  const uint32_t crc = crc32(0, png.data() + 12, 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  return png;
}

// VP8L's header: after "RIFF", the size, "WEBP", "VP8L", the chunk size and the signature
// byte, 14 bits each of width - 1 and height - 1.
Bytes WebpWithLargestSides() {
  Bytes webp = EncodeWebp(kPattern, true);
  // The four bytes are little-endian. The last is widened first because shifting it by 24 as an
  // int could reach the sign bit.
  uint32_t bits = webp[21] | webp[22] << 8 | webp[23] << 16 | uint32_t{webp[24]} << 24;
  // Keeps the top four bits, the alpha flag and the version, and fills both 14-bit fields. 0x3FFF
  // means a side of 16384, as the stored value is one less.
  bits = (bits & 0xF0000000u) | 0x3FFFu | 0x3FFFu << 14;
  return With(webp, 21,
              {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)});
}

struct BadCase {
  const char* name;
  std::function<Bytes()> bytes;
};

class BadInput : public testing::TestWithParam<BadCase> {};

// Counts the pictures a decoder says are whole.
class EndCounter final : public quillane::PictureReceiver {
 public:
  void Begin(uint32_t, uint32_t, quillane::Orientation) override {}
  void Row(const uint8_t*) override {}
  // Only this call counts; sides and rows are ignored, because a decoder may deliver some of them
  // before it meets the damage.
  bool End(const quillane::FramePosition&) override {
    ++ends;
    return true;
  }
  int ends = 0;
};

// Runs the same bytes through both forms of DecodePicture: the one that fills a picture, which
// must be left empty with zero width, and the one that reports to a receiver, which must never be
// told that a picture ended.
TEST_P(BadInput, IsUndecodableAndNoPictureEnds) {
  const Bytes bytes = GetParam().bytes();
  RgbPicture picture;
  EXPECT_EQ(Decode(bytes, picture), DecodeOutcome::Undecodable);
  EXPECT_TRUE(picture.rgb.empty());
  EXPECT_EQ(picture.width, 0u);
  // Rows that came before the break are no picture.
  EndCounter counter;
  EXPECT_EQ(DecodePicture(bytes, 1, counter), DecodeOutcome::Undecodable);
  EXPECT_EQ(counter.ends, 0);
}

// Encoded once and shared. The cases patch copies, because Truncated and With take their bytes by
// value.
const Bytes kJpeg = EncodeJpeg(kPattern);
const Bytes kProgressiveJpeg = EncodeJpeg(kPattern, {.progressive = true});
const Bytes kPng = EncodePng(kPattern, PngLayout::Rgb);
const Bytes kInterlacedPng = EncodePng(kPattern, PngLayout::RgbInterlaced);
const Bytes kGif = EncodeGif(kPattern);
const Bytes kWebpLossy = EncodeWebp(kPattern, false);
const Bytes kWebpLossless = EncodeWebp(kPattern, true);
const Bytes kBmp = EncodeBmp(kPattern);

// JpegFrameHeader points just past the marker, so minus 1 is the marker's second byte; 0xFE there
// turns the frame header into a comment segment, which decoders skip. In the GIF, the descriptor's
// offset plus 10 is the LZW code size, and 0x3B in place of the separator is the trailer, ending
// the file before any image.
INSTANTIATE_TEST_SUITE_P(
    Files, BadInput,
    testing::Values(
        BadCase{"Empty", [] { return Bytes{}; }},
        BadCase{"Text", [] { return Bytes{'h', 'e', 'l', 'l', 'o', '\n'}; }},
        BadCase{"TextStartingWithBM",
                [] {
                  // Begins with the two letters that open a BMP file, so matching the signature
                  // isn't enough to accept it.
                  const std::string text = "BMW and Audi, a list of cars with their prices\n";
                  return Bytes(text.begin(), text.end());
                }},
        BadCase{"JpegSignatureOnly",
                [] {
                  return Bytes{0xFF, 0xD8, 0xFF};
                }},
        BadCase{"TruncatedJpeg", [] { return Truncated(kJpeg); }},
        BadCase{"TruncatedProgressiveJpeg", [] { return Truncated(kProgressiveJpeg); }},
        BadCase{"JpegCutEarlyInItsScanWithItsEndMarker",
                [] { return JpegCutInItsScan(kJpeg, 0.1); }},
        BadCase{"JpegCutHalfwayInItsScanWithItsEndMarker",
                [] { return JpegCutInItsScan(kJpeg, 0.5); }},
        BadCase{"JpegCutLateInItsScanWithItsEndMarker",
                [] { return JpegCutInItsScan(kJpeg, 0.9); }},
        BadCase{"JpegWithABadPrecision",
                [] { return With(kJpeg, JpegFrameHeader(kJpeg) + 2, {7}); }},
        BadCase{"JpegWithoutItsFrameHeader",
                [] { return With(kJpeg, JpegFrameHeader(kJpeg) - 1, {0xFE}); }},
        BadCase{"TruncatedPng", [] { return Truncated(kPng); }},
        BadCase{"TruncatedInterlacedPng", [] { return Truncated(kInterlacedPng); }},
        BadCase{"PngWithAWrongChecksumInItsData",
                [] {
                  // Lands six bytes into the chunk's data, past the four letters of its type, and
                  // leaves the stored checksum as it was.
                  return With(kPng, Find(kPng, {'I', 'D', 'A', 'T'}) + 10, {0x55, 0xAA});
                }},
        BadCase{"PngSignatureOnly", [] { return Bytes(kPng.begin(), kPng.begin() + 8); }},
        BadCase{"TruncatedGif", [] { return Truncated(kGif); }},
        BadCase{"GifWithAnImpossibleCodeSize",
                [] { return With(kGif, kGifImageDescriptor + 10, {15}); }},
        BadCase{"GifWithoutAnImage", [] { return With(kGif, kGifImageDescriptor, {0x3B}); }},
        BadCase{"TruncatedLossyWebp", [] { return Truncated(kWebpLossy); }},
        BadCase{"TruncatedLosslessWebp", [] { return Truncated(kWebpLossless); }},
        BadCase{"WebpWithABadSignature", [] { return With(kWebpLossless, 20, {0x00}); }},
        BadCase{"TruncatedBmp", [] { return Truncated(kBmp); }},
        BadCase{"BmpWith13BitsAPixel",
                [] {
                  // Offset 28 holds the bits per pixel, a little-endian 16-bit field; BMP defines
                  // no depth of 13.
                  return With(kBmp, 28, {13, 0});
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// Headers that promise more than kLargestPicturePixels are refused from the header alone: the
// decoding runs in a child whose address space would not hold the promised pixels.
class HugeHeader : public testing::TestWithParam<BadCase> {};

// Decodes in a child process and returns its outcome as a number, or -1 if the child didn't exit
// normally, for example when a failed allocation aborted it. The limit therefore never touches the
// test process itself.
int OutcomeUnderMemoryLimit(const Bytes& bytes) {
  const pid_t child = fork();
  if (child == 0) {
    long pages = 0;
    // The first field of statm is the process's whole address space in pages. The limit is that
    // plus 512 MiB, since a fixed figure might already be exceeded by what is mapped. The smallest
    // promise tested, 16384 x 16384 at three bytes a pixel, needs 768 MiB.
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t limit = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (512 << 20);
    const rlimit space{limit, limit};
    setrlimit(RLIMIT_AS, &space);
    RgbPicture picture;
    // _exit skips the exit handlers and buffered output inherited from the parent, which would
    // otherwise run or print twice. The outcome travels as the exit status, which carries only 8
    // bits.
    _exit(static_cast<int>(DecodePicture(bytes, picture)));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_P(HugeHeader, IsTooBig) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
  EXPECT_EQ(OutcomeUnderMemoryLimit(GetParam().bytes()), static_cast<int>(DecodeOutcome::TooBig));
}

INSTANTIATE_TEST_SUITE_P(
    Files, HugeHeader,
    testing::Values(
        BadCase{"Jpeg65000Square",
                [] {
                  // Three bytes past the frame header's start, after length and precision, come
                  // height and width, big-endian: 0xFDE8 is 65000.
                  return With(kJpeg, JpegFrameHeader(kJpeg) + 3, {0xFD, 0xE8, 0xFD, 0xE8});
                }},
        BadCase{"Png20000Square", [] { return PngWithSides(20000, 20000); }},
        BadCase{"Gif65535Square",
                [] {
                  // The descriptor's width and height follow one separator byte and four bytes of
                  // position. Only the image's sides change; the screen's stay as encoded.
                  return With(kGif, kGifImageDescriptor + 5, {0xFF, 0xFF, 0xFF, 0xFF});
                }},
        BadCase{"WebpLargestSides", [] { return WebpWithLargestSides(); }},
        BadCase{"Bmp20000Square",
                [] {
                  // Width and height are little-endian 32-bit fields at 18 and 22, so 20000, or
                  // 0x4E20, is stored as 20 4E 00 00.
                  return With(kBmp, 18, {0x20, 0x4E, 0, 0, 0x20, 0x4E, 0, 0});
                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
