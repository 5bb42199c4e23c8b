#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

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
        LosslessCase{"PngInterlaced",
                     [] { return EncodePng(kPattern, PngLayout::RgbInterlaced); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
