// HEIC and AVIF, made here with libheif's own encoders from known pictures: what comes out,
// which way up, and what is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "ContentInput.h"
#include "ContentTestSupport.h"
#include "HeifEncoding.h"
#include "PictureDecoding.h"
#include "PictureEncoding.h"
#include "PictureHeaderSides.h"

namespace {

using namespace quillane::test;
using quillane::DecodeOutcome;
using quillane::DecodePicture;
using quillane::Orientation;
using quillane::RgbPicture;
using Bytes = std::vector<uint8_t>;

const char* Name(HeifCodec codec) { return codec == HeifCodec::Hevc ? "Heic" : "Avif"; }

class HeifDecoding : public testing::TestWithParam<HeifCodec> {
 protected:
  void SetUp() override {
    if (!CanEncodeHeif(GetParam())) GTEST_SKIP() << "this libheif has no such encoder";
  }
};

// Both codings keep 4:2:0 colour: sides are even, as a camera's are.
const RgbPicture kPattern = BlockPattern(128, 96);

TEST_P(HeifDecoding, KeepsTheColoursOfTheBlocksAtFullSize) {
  const Bytes bytes = EncodeHeif(kPattern, GetParam());
  RgbPicture picture;
  ASSERT_EQ(DecodePicture(bytes, picture), DecodeOutcome::Decoded);
  ASSERT_EQ(picture.width, kPattern.width);
  ASSERT_EQ(picture.height, kPattern.height);
  EXPECT_EQ(picture.orientation, Orientation::TopLeft);
  for (uint32_t y = 8; y < picture.height; y += 16) {
    for (uint32_t x = 8; x < picture.width; x += 16) {
      const size_t at = (size_t{y} * picture.width + x) * 3;
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(picture.rgb[at + c], kPattern.rgb[at + c], 24) << "x " << x << " y " << y;
    }
  }
  // The sides the content check reserves memory by, from the boxes alone.
  const auto sides = quillane::SidesFromPictureHeader(bytes);
  ASSERT_TRUE(sides.has_value());
  EXPECT_EQ(sides->width, picture.width);
  EXPECT_EQ(sides->height, picture.height);
}

// An ordinary photograph gives the network nearly what its lossless source gives. At quality
// 90 both encoders stay within a few levels of 255 on average; 0.02 is five levels.
TEST_P(HeifDecoding, GivesTheNetworkWhatTheSourceGives) {
  RgbPicture source;
  std::vector<float> expected;
  ASSERT_TRUE(quillane::testing::FixtureInput("motorcycle-300x200.png", source, expected));
  RgbPicture picture;
  ASSERT_EQ(DecodePicture(EncodeHeif(source, GetParam()), picture), DecodeOutcome::Decoded);
  std::vector<float> input;
  quillane::PrepareContentInput(picture, input);
  ASSERT_EQ(input.size(), expected.size());
  double difference = 0;
  for (size_t i = 0; i < input.size(); ++i) difference += std::abs(input[i] - expected[i]);
  EXPECT_LT(difference / input.size(), 0.02);
}

// Where a stored pixel is shown, for the turns a camera records.
struct TurnCase {
  const char* name;
  Orientation orientation;
  bool swapsSides;
  std::function<std::pair<uint32_t, uint32_t>(uint32_t x, uint32_t y, uint32_t w, uint32_t h)>
      shownAt;
};

// libheif 1.15 declares a turned picture's sides as shown; cameras declare them as coded, which
// the second case of each turn rewrites them to.
class HeifTurns : public testing::TestWithParam<std::tuple<HeifCodec, TurnCase, bool>> {};

// The container's irot and imir boxes are applied: the picture comes out upright, its
// orientation left as it is.
TEST_P(HeifTurns, ComeOutUpright) {
  const auto& [codec, turn, sidesAsCoded] = GetParam();
  if (!CanEncodeHeif(codec)) GTEST_SKIP() << "this libheif has no such encoder";
  const Bytes encoded = EncodeHeif(kPattern, codec, 90, turn.orientation);
  const Bytes bytes =
      sidesAsCoded ? WithDeclaredSides(encoded, kPattern.width, kPattern.height) : encoded;
  RgbPicture picture;
  ASSERT_EQ(DecodePicture(bytes, picture), DecodeOutcome::Decoded);
  EXPECT_EQ(picture.orientation, Orientation::TopLeft);
  const uint32_t w = kPattern.width;
  const uint32_t h = kPattern.height;
  ASSERT_EQ(picture.width, turn.swapsSides ? h : w);
  ASSERT_EQ(picture.height, turn.swapsSides ? w : h);
  // The boxes alone say the sides, in one order or the other.
  const auto sides = quillane::SidesFromPictureHeader(bytes);
  ASSERT_TRUE(sides.has_value());
  EXPECT_EQ(std::minmax(sides->width, sides->height), std::minmax(picture.width, picture.height));
  for (uint32_t y = 8; y < h; y += 16) {
    for (uint32_t x = 8; x < w; x += 16) {
      const auto [shownX, shownY] = turn.shownAt(x, y, w, h);
      const size_t stored = (size_t{y} * w + x) * 3;
      const size_t shown = (size_t{shownY} * picture.width + shownX) * 3;
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(picture.rgb[shown + c], kPattern.rgb[stored + c], 24)
            << "x " << x << " y " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Turns, HeifTurns,
    testing::Combine(testing::Values(HeifCodec::Hevc, HeifCodec::Av1),
                     testing::Values(TurnCase{"QuarterClockwise", Orientation::RightTop, true,
                                              [](uint32_t x, uint32_t y, uint32_t, uint32_t h) {
                                                return std::pair{h - 1 - y, x};
                                              }},
                                     TurnCase{"HalfRound", Orientation::BottomRight, false,
                                              [](uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
                                                return std::pair{w - 1 - x, h - 1 - y};
                                              }},
                                     TurnCase{"Mirrored", Orientation::TopRight, false,
                                              [](uint32_t x, uint32_t y, uint32_t w, uint32_t) {
                                                return std::pair{w - 1 - x, y};
                                              }}),
                     testing::Bool()),
    [](const auto& info) {
      return std::string(Name(std::get<0>(info.param))) + std::get<1>(info.param).name +
             (std::get<2>(info.param) ? "SidesAsCoded" : "SidesAsShown");
    });

TEST_P(HeifDecoding, ASideUnder64IsTooSmall) {
  for (auto [width, height] : {std::pair{48u, 200u}, {200u, 62u}}) {
    RgbPicture picture;
    EXPECT_EQ(DecodePicture(EncodeHeif(BlockPattern(width, height), GetParam()), picture),
              DecodeOutcome::TooSmall)
        << width << "x" << height;
    EXPECT_TRUE(picture.rgb.empty());
  }
  RgbPicture picture;
  EXPECT_EQ(DecodePicture(EncodeHeif(BlockPattern(64, 64), GetParam()), picture),
            DecodeOutcome::Decoded);
}

// The primary item's spatial extents, rewritten: 20000 x 20000 is refused from the boxes
// alone, before anything is decoded or allocated.
TEST_P(HeifDecoding, AHeaderPromisingTooManyPixelsIsTooBig) {
  const Bytes bytes = WithDeclaredSides(EncodeHeif(kPattern, GetParam()), 20000, 20000);
  const auto declared = quillane::SidesFromPictureHeader(bytes);
  ASSERT_TRUE(declared.has_value());
  EXPECT_EQ(declared->width, 20000u);
  EXPECT_EQ(declared->height, 20000u);
  RgbPicture picture;
  EXPECT_EQ(DecodePicture(bytes, picture), DecodeOutcome::TooBig);
  EXPECT_TRUE(picture.rgb.empty());
}

// Every beginning of the file short of the whole is refused, never a crash.
TEST_P(HeifDecoding, ACutFileIsUndecodable) {
  const Bytes bytes = EncodeHeif(kPattern, GetParam());
  for (size_t length = 0; length < bytes.size(); length += 1 + bytes.size() / 61) {
    RgbPicture picture;
    EXPECT_EQ(DecodePicture({bytes.data(), length}, picture), DecodeOutcome::Undecodable)
        << length << " of " << bytes.size();
    EXPECT_TRUE(picture.rgb.empty());
  }
}

// Bytes overwritten anywhere after the file-type box: refused or decoded whole, never a crash
// and never a picture whose rows fall short of its sides.
TEST_P(HeifDecoding, ADamagedFileIsUndecodableOrWhole) {
  const Bytes bytes = EncodeHeif(kPattern, GetParam());
  for (size_t at = 32; at < bytes.size(); at += 1 + bytes.size() / 53) {
    Bytes damaged = bytes;
    for (size_t i = at; i < std::min(at + 4, damaged.size()); ++i) damaged[i] ^= 0xA5;
    RgbPicture picture;
    const DecodeOutcome outcome = DecodePicture(damaged, picture);
    if (outcome == DecodeOutcome::Decoded) {
      EXPECT_EQ(picture.rgb.size(), size_t{picture.width} * picture.height * 3) << at;
    } else {
      EXPECT_TRUE(outcome == DecodeOutcome::Undecodable || outcome == DecodeOutcome::TooBig ||
                  outcome == DecodeOutcome::TooSmall)
          << at << ": " << static_cast<int>(outcome);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Codings, HeifDecoding, testing::Values(HeifCodec::Hevc, HeifCodec::Av1),
                         [](const auto& info) { return std::string(Name(info.param)); });

}  // namespace
