// The network's input made row by row: the same values, bit for bit, as the whole picture gives
// resized in one go, and the same input for a picture stored turned as for it upright.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ContentInput.h"
#include "ContentTestSupport.h"
#include "TurnedPictures.h"

namespace quillane {
namespace {

constexpr int kSide = kContentInputSide;

// Resized with the whole picture at hand, as TensorFlow.js does it: every output pixel from
// its four neighbours, rows and columns by index.
std::vector<float> ResizedWhole(const RgbPicture& picture) {
  // The quotient is rounded to float before it is widened again, so byte 51 enters the sums as the
  // float nearest 0.2. The tests compare exactly, so this rounding counts.
  const auto normalised = [&](size_t index) {
    return static_cast<double>(static_cast<float>(picture.rgb[index] / 255.0));
  };
  // Dividing by one less than each side puts output 0 on input 0 and output 223 on the last input
  // row or column. A height of 447 gives 446 / 223 = 2, so output row 5 reads input row 10.
  const double rowRatio = (picture.height - 1.0) / (kSide - 1);
  const double columnRatio = (picture.width - 1.0) / (kSide - 1);
  const size_t stride = size_t{picture.width} * 3;
  std::vector<float> out;
  for (int r = 0; r < kSide; ++r) {
    const double y = rowRatio * r;
    const size_t top = static_cast<size_t>(std::floor(y));
    // For a whole y both rows are the same and the fraction used below is 0. The minimum guards
    // the last row, where rounding may put y just above height - 1 and its ceiling past the
    // picture.
    const size_t bottom = std::min<size_t>(picture.height - 1, std::ceil(y));
    for (int c = 0; c < kSide; ++c) {
      const double x = columnRatio * c;
      const size_t left = static_cast<size_t>(std::floor(x));
      const size_t right = std::min<size_t>(picture.width - 1, std::ceil(x));
      for (size_t d = 0; d < 3; ++d) {
        const double topLeft = normalised(top * stride + left * 3 + d);
        const double topRight = normalised(top * stride + right * 3 + d);
        const double bottomLeft = normalised(bottom * stride + left * 3 + d);
        const double bottomRight = normalised(bottom * stride + right * 3 + d);
        const double upper = topLeft + (topRight - topLeft) * (x - std::floor(x));
        const double lower = bottomLeft + (bottomRight - bottomLeft) * (x - std::floor(x));
        // Across first, then down, all in double, with one narrowing to float at the end: another
        // order could round differently in the last bit.
        out.push_back(static_cast<float>(upper + (lower - upper) * (y - std::floor(y))));
      }
    }
  }
  return out;
}

// Every value different from its neighbours', none in a pattern the resize could hide.
RgbPicture Scrambled(uint32_t width, uint32_t height) {
  RgbPicture picture{width, height, std::vector<uint8_t>(size_t{width} * height * 3)};
  // The seed comes from the sides alone, so the same size gives the same bytes on every run.
  uint32_t state = width * 7919u + height;
  for (uint8_t& value : picture.rgb) {
    state = state * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat quickly; the lowest
    // one merely alternates.
    value = static_cast<uint8_t>(state >> 24);
  }
  return picture;
}

// Returns the input only when the fresh builder is used. With `reused` the values go to that
// builder's own callback and the returned vector is empty, so such callers look at their own
// vector.
std::vector<float> Built(const RgbPicture& picture, ContentInputBuilder* reused = nullptr) {
  std::vector<float> input;
  ContentInputBuilder fresh([&](std::span<const float> values, const FramePosition&) {
    input.assign(values.begin(), values.end());
    return true;
  });
  EXPECT_TRUE(HandOver(picture, FramePosition{}, reused != nullptr ? *reused : fresh));
  return input;
}

struct SizeCase {
  const char* name;
  uint32_t width, height;
};

class ContentInputRows : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ContentInputRows, GiveTheWholePicturesValuesExactly) {
  const RgbPicture picture = Scrambled(GetParam().width, GetParam().height);
  const std::vector<float> built = Built(picture);
  const std::vector<float> whole = ResizedWhole(picture);
  ASSERT_EQ(built.size(), kContentInputValues);
  ASSERT_EQ(whole.size(), kContentInputValues);
  // Stops at the first wrong value. Three values make a pixel and kSide pixels a row, so value
  // 1000 belongs to pixel 333, in row 1.
  for (size_t i = 0; i < whole.size(); ++i)
    ASSERT_EQ(built[i], whole[i]) << "value " << i << " (row " << i / 3 / kSide << ")";
}

// The ratios cover exactly 1 (224), a little either side of it (225 and 223), exactly 2 (447),
// enlarging (64) and shrinking more than twentyfold (5000), where many input rows or columns are
// skipped.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ContentInputRows,
    ::testing::Values(SizeCase{"NetworksOwnSide", 224, 224},
                      SizeCase{"OneMoreAndOneLess", 225, 223}, SizeCase{"SmallestSides", 64, 64},
                      SizeCase{"TallAndNarrow", 64, 5000}, SizeCase{"WideAndLow", 5000, 64},
                      SizeCase{"OddSides", 301, 157}, SizeCase{"ExactMultiple", 447, 447},
                      SizeCase{"ShortAndWide", 1000, 100}, SizeCase{"Large", 4000, 3000}),
    [](const auto& info) { return std::string(info.param.name); });

// A builder used again starts afresh: nothing of a larger picture's rows or columns stays.
TEST(ContentInputBuilder, CarriesNothingToItsNextPicture) {
  std::vector<float> input;
  ContentInputBuilder builder([&](std::span<const float> values, const FramePosition&) {
    input.assign(values.begin(), values.end());
    return true;
  });
  const RgbPicture small = Scrambled(90, 70);
  Built(Scrambled(1200, 900), &builder);
  Built(small, &builder);
  EXPECT_EQ(input, ResizedWhole(small));
}

// A picture whose rows stop short is no picture: zeros, not the rows of the one before.
TEST(ContentInputBuilder, GivesZerosForAPictureMissingRows) {
  std::vector<float> input;
  ContentInputBuilder builder([&](std::span<const float> values, const FramePosition&) {
    input.assign(values.begin(), values.end());
    return true;
  });
  Built(Scrambled(100, 100), &builder);
  const RgbPicture picture = Scrambled(100, 100);
  builder.Begin(100, 100, Orientation::TopLeft);
  // Rows are 100 * 3 = 300 bytes apart; rows 0 to 98 are handed over and the last is held back
  // before End.
  for (uint32_t y = 0; y < 99; ++y) builder.Row(picture.rgb.data() + y * 300);
  builder.End(FramePosition{});
  EXPECT_EQ(input, std::vector<float>(kContentInputValues, 0.0f));
}

class ContentInputOrientation : public ::testing::TestWithParam<testing::Turn> {};

TEST_P(ContentInputOrientation, IsThatOfTheUprightPicture) {
  RgbPicture upright;
  std::vector<float> expected;
  ASSERT_TRUE(testing::FixtureInput("motorcycle-300x200.png", upright, expected));
  const RgbPicture stored = testing::StoredFor(upright, GetParam());
  // An odd number of quarter turns swaps the sides: 300 by 200 is stored as 200 by 300.
  if (GetParam().quartersClockwise % 2 == 1) {
    ASSERT_EQ(stored.width, upright.height);
  }
  const std::vector<float> input = Built(stored);
  ASSERT_EQ(input.size(), expected.size());
  double largest = 0;
  for (size_t i = 0; i < input.size(); ++i)
    largest = std::max(largest, std::abs(double{input[i]} - expected[i]));
  // A tolerance rather than equality, as the stored picture is resized before it is turned, and
  // its sums round differently.
  EXPECT_LE(largest, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Orientations, ContentInputOrientation,
                         ::testing::ValuesIn(testing::kTurns), [](const auto& info) {
                           return "Exif" + std::to_string(static_cast<int>(info.param.orientation));
                         });

}  // namespace
}  // namespace quillane
