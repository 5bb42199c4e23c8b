#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "PictureDecoding.h"
#include "PictureEncoding.h"

namespace {

using namespace quillane::test;
using quillane::DecodeOutcome;
using quillane::DecodePicture;
using quillane::RgbPicture;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kWidth = 100;
constexpr uint32_t kHeight = 70;

DecodeOutcome Decode(const Bytes& bytes, RgbPicture& picture, uint32_t leastSide = 64) {
  return DecodePicture(bytes, leastSide, picture);
}

// Every lossless format gives back exactly the pattern it was made from.
struct LosslessCase {
  const char* name;
  std::function<Bytes()> encode;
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

const RgbPicture kPattern = BlockPattern(kWidth, kHeight);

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

// A JPEG comes out at the smallest DCT scale that keeps both sides at least the side asked for.
struct ScaleCase {
  const char* name;
  uint32_t width, height, leastSide;
  uint32_t decodedWidth, decodedHeight;
};

class JpegScaling : public testing::TestWithParam<ScaleCase> {};

TEST_P(JpegScaling, DecodesAtTheSmallestScaleThatKeepsTheLeastSide) {
  const ScaleCase& c = GetParam();
  RgbPicture picture;
  ASSERT_EQ(Decode(EncodeJpeg(BlockPattern(c.width, c.height), 75), picture, c.leastSide),
            DecodeOutcome::Decoded);
  EXPECT_EQ(picture.width, c.decodedWidth);
  EXPECT_EQ(picture.height, c.decodedHeight);
  EXPECT_EQ(picture.rgb.size(), size_t{c.decodedWidth} * c.decodedHeight * 3);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, JpegScaling,
    testing::Values(ScaleCase{"TwelveMegapixelsToAnEighth", 4000, 3000, 224, 500, 375},
                    ScaleCase{"WideAndLowKeepsItsSize", 1000, 300, 224, 1000, 300},
                    ScaleCase{"AQuarter", 2000, 1000, 224, 500, 250},
                    ScaleCase{"AHalfRoundedUp", 501, 460, 224, 251, 230},
                    ScaleCase{"ExactlyTheLeastSideAfterAnEighth", 1792, 1792, 224, 224, 224},
                    ScaleCase{"ALeastSideOfTheFullSize", 640, 480, 480, 640, 480}),
    [](const auto& info) { return std::string(info.param.name); });

// The side rules hold in every format, at the limit and on either side.
struct SizeCase {
  const char* name;
  std::function<Bytes(const RgbPicture&)> encode;
};

class SizeRules : public testing::TestWithParam<SizeCase> {};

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

TEST(GifDecoding, ReadsOnlyTheFirstOfThousandsOfFrames) {
  const RgbPicture first = BlockPattern(64, 64);
  const Bytes bytes = EncodeGif(first, 5000);
  RgbPicture picture;
  ASSERT_EQ(Decode(bytes, picture), DecodeOutcome::Decoded);
  EXPECT_TRUE(picture.rgb == first.rgb);
}

}  // namespace
