// JPEGs as the scan's decoder worker sees them: every kind of JPEG decoded in full, exactly as
// libjpeg decodes it with nothing asked but RGB, and the network's input the same as that
// picture's; a JPEG stored turned gives the input of the picture upright.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ContentInput.h"
#include "PictureEncoding.h"

namespace quillane {
namespace {

using test::ChromaSampling;
using test::JpegOptions;

// The network's input as the worker makes it: rows straight from the decoder to the builder.
std::vector<float> WorkerInput(const std::vector<uint8_t>& jpeg) {
  std::vector<float> input;
  ContentInputBuilder builder([&](std::span<const float> values, const FramePosition&) {
    input.assign(values.begin(), values.end());
    return false;
  });
  EXPECT_EQ(DecodePicture(jpeg, 1, builder), DecodeOutcome::Decoded);
  return input;
}

double LargestDifference(const std::vector<float>& a, const std::vector<float>& b) {
  double largest = 0;
  for (size_t i = 0; i < a.size(); ++i)
    largest = std::max(largest, std::abs(double{a[i]} - double{b[i]}));
  return largest;
}

struct JpegCase {
  const char* name;
  uint32_t width, height;
  JpegOptions options;
};

class JpegInput : public ::testing::TestWithParam<JpegCase> {};

TEST_P(JpegInput, IsThatOfLibjpegsPlainDecoding) {
  const JpegCase& c = GetParam();
  const std::vector<uint8_t> jpeg =
      test::EncodeJpeg(test::DetailPattern(c.width, c.height), c.options);
  const RgbPicture reference = test::DecodeJpegPlainly(jpeg);
  RgbPicture picture;
  ASSERT_EQ(DecodePicture(jpeg, picture), DecodeOutcome::Decoded);
  ASSERT_EQ(picture.width, c.width);
  ASSERT_EQ(picture.height, c.height);
  EXPECT_TRUE(picture.rgb == reference.rgb) << "pixels differ from libjpeg's plain decoding";
  std::vector<float> expected;
  PrepareContentInput(reference, expected);
  const std::vector<float> input = WorkerInput(jpeg);
  ASSERT_EQ(input.size(), expected.size());
  EXPECT_LE(LargestDifference(input, expected), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JpegInput,
    ::testing::Values(
        JpegCase{"Baseline420", 640, 480, {.quality = 85}},
        JpegCase{"Baseline444", 640, 480, {.quality = 90, .chroma = ChromaSampling::Full}},
        JpegCase{"Progressive420", 640, 480, {.quality = 80, .progressive = true}},
        JpegCase{"Progressive444",
                 640,
                 480,
                 {.quality = 95, .chroma = ChromaSampling::Full, .progressive = true}},
        JpegCase{"RestartMarkers", 640, 480, {.quality = 75, .restartRows = 1}},
        JpegCase{"OddSides420", 501, 461, {.quality = 70}},
        JpegCase{"OddSides444", 333, 97, {.quality = 92, .chroma = ChromaSampling::Full}},
        JpegCase{"TwelveMegapixelsProgressive", 4000, 3000, {.quality = 90, .progressive = true}},
        JpegCase{"TallerThan4000", 900, 4100, {.quality = 80, .restartRows = 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture in 16-pixel blocks of one colour at quality 100 without chroma halving: every 8x8
// block is flat, so its pixels come out the same whichever way the picture was turned before
// it was encoded, and the stored picture decodes to exactly the upright one turned.
TEST(JpegInput, OfAPictureStoredTurnedIsThatOfThePictureUpright) {
  const RgbPicture upright = test::BlockPattern(320, 192);
  const JpegOptions flat{.quality = 100, .chroma = ChromaSampling::Full};
  const std::vector<float> expected = WorkerInput(test::EncodeJpeg(upright, flat));
  // Turned a quarter anticlockwise to be stored: shown after a quarter clockwise (6), and the
  // same rows stored with the tag that turns the other way (8) are shown upside down.
  RgbPicture stored{upright.height, upright.width, std::vector<uint8_t>(upright.rgb.size())};
  for (uint32_t y = 0; y < stored.height; ++y)
    for (uint32_t x = 0; x < stored.width; ++x)
      for (int c = 0; c < 3; ++c)
        stored.rgb[(size_t{y} * stored.width + x) * 3 + c] =
            upright.rgb[(size_t{x} * upright.width + upright.width - 1 - y) * 3 + c];
  JpegOptions tagged = flat;
  tagged.app1 = test::ExifApp1WithOrientation(6);
  EXPECT_LE(LargestDifference(WorkerInput(test::EncodeJpeg(stored, tagged)), expected), 1e-5);
  tagged.app1 = test::ExifApp1WithOrientation(8);
  EXPECT_GT(LargestDifference(WorkerInput(test::EncodeJpeg(stored, tagged)), expected), 0.1);
}

}  // namespace
}  // namespace quillane
