// NV12 to R, G, B on the BT.601 studio-range samples of black, white, gray and the primaries.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "Nv12Pixels.h"

namespace quillane {
namespace {

struct Nv12Case {
  const char* name;
  uint8_t y, u, v;
  std::array<uint8_t, 3> rgb;
};

class Nv12PixelsTest : public ::testing::TestWithParam<Nv12Case> {};

// A 4 x 2 frame, pitch 6 (two bytes of padding per row): the left 2 x 2 block is the case's
// colour, the right one black, so that a block read from the wrong place shows.
TEST_P(Nv12PixelsTest, GivesTheColourOfEachBlock) {
  const Nv12Case& test = GetParam();
  const std::array<uint8_t, 12> luma = {test.y, test.y, 16, 16, 0xEE, 0xEE,
                                        test.y, test.y, 16, 16, 0xEE, 0xEE};
  const std::array<uint8_t, 6> chroma = {test.u, test.v, 128, 128, 0xEE, 0xEE};
  RgbPicture picture;
  RgbFromNv12(luma.data(), chroma.data(), 6, 4, 2, picture);
  ASSERT_EQ(picture.width, 4u);
  ASSERT_EQ(picture.height, 2u);
  ASSERT_EQ(picture.rgb.size(), 4u * 2u * 3u);
  for (size_t row = 0; row < 2; ++row)
    for (size_t x = 0; x < 4; ++x) {
      const uint8_t* pixel = &picture.rgb[(row * 4 + x) * 3];
      const std::array<uint8_t, 3> expected = x < 2 ? test.rgb : std::array<uint8_t, 3>{0, 0, 0};
      // The textbook samples of the primaries are rounded: one step off is theirs.
      for (size_t channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(pixel[channel], expected[channel], 1) << row << x << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(Colours, Nv12PixelsTest,
                         ::testing::Values(Nv12Case{"Black", 16, 128, 128, {0, 0, 0}},
                                           Nv12Case{"White", 235, 128, 128, {255, 255, 255}},
                                           Nv12Case{"MiddleGray", 126, 128, 128, {128, 128, 128}},
                                           // Past the studio range: clamped, not wrapped.
                                           Nv12Case{"BelowBlack", 0, 128, 128, {0, 0, 0}},
                                           Nv12Case{"AboveWhite", 255, 128, 128, {255, 255, 255}},
                                           Nv12Case{"Red", 81, 90, 240, {255, 0, 0}},
                                           Nv12Case{"Green", 145, 54, 34, {0, 255, 0}},
                                           Nv12Case{"Blue", 41, 240, 110, {0, 0, 255}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillane
