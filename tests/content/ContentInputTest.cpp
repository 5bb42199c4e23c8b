// The network's input: divided by 255, resized to 224 square with the corners aligned, checked
// on pictures whose resized values can be worked out by hand.

#include <gtest/gtest.h>

#include <functional>

#include "ContentInput.h"
#include "ContentModel.h"

namespace quillane {
namespace {

constexpr int kSide = kContentInputSide;

struct Probe {
  int row, column, channel;
  double expected;
};

struct ResizeCase {
  const char* name;
  uint32_t width, height;
  std::function<uint8_t(uint32_t x, uint32_t y, int channel)> pixel;
  std::vector<Probe> probes;
};

// Red 0 and 255 on the top row, 51 and 102 below; green and blue 0.
uint8_t TwoByTwo(uint32_t x, uint32_t y, int channel) {
  static constexpr uint8_t kRed[2][2] = {{0, 255}, {51, 102}};
  return channel == 0 ? kRed[y][x] : 0;
}

const ResizeCase kResizeCases[] = {
    {"TwoByTwoCornersAligned",
     2,
     2,
     TwoByTwo,
     {{0, 0, 0, 0.0},
      {0, kSide - 1, 0, 1.0},
      {kSide - 1, 0, 0, 0.2},
      {kSide - 1, kSide - 1, 0, 0.4},
      {0, 1, 0, 1.0 / 223},
      {1, 0, 0, 0.2 / 223},
      {kSide - 1, 1, 0, 0.2 + 0.2 / 223},
      {111, 111, 1, 0.0}}},
    // One row stretched over every row: green 0, 255, 0 across.
    {"OneRowThreeColumns",
     3,
     1,
     [](uint32_t x, uint32_t, int c) -> uint8_t { return c == 1 && x == 1 ? 255 : 0; },
     {{0, 0, 1, 0.0}, {100, 111, 1, 222.0 / 223}, {kSide - 1, kSide - 1, 1, 0.0}}},
    // 447 = 2·223 + 1: every output pixel lands on an input pixel, (r, c) on (2r, 2c).
    {"ExactMultipleSamplesPixels",
     447,
     447,
     [](uint32_t x, uint32_t y, int c) -> uint8_t { return c == 2 ? (x + y) % 256 : 0; },
     {{10, 20, 2, 60 / 255.0}, {kSide - 1, kSide - 1, 2, 124 / 255.0}, {5, 5, 0, 0.0}}},
    // Already the network's size: only divided.
    {"ExactSideOnlyDivided",
     kSide,
     kSide,
     [](uint32_t x, uint32_t y, int c) -> uint8_t { return x == 7 && y == 5 && c == 0 ? 255 : 51; },
     {{5, 7, 0, 1.0}, {5, 7, 1, 0.2}, {5, 8, 0, 0.2}, {0, 0, 2, 0.2}}},
};

class ContentInputResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ContentInputResize, GivesTheWorkedOutValues) {
  const ResizeCase& c = GetParam();
  RgbPicture picture;
  picture.width = c.width;
  picture.height = c.height;
  for (uint32_t y = 0; y < c.height; ++y)
    for (uint32_t x = 0; x < c.width; ++x)
      for (int channel = 0; channel < 3; ++channel) picture.rgb.push_back(c.pixel(x, y, channel));
  std::vector<float> input;
  PrepareContentInput(picture, input);
  ASSERT_EQ(input.size(), size_t{kSide} * kSide * 3);
  for (const Probe& p : c.probes) {
    EXPECT_NEAR(input[(size_t{p.row} * kSide + p.column) * 3 + p.channel], p.expected, 1e-6)
        << "row " << p.row << ", column " << p.column << ", channel " << p.channel;
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, ContentInputResize, ::testing::ValuesIn(kResizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillane
