/*
 * Encodes small animated GIFs and WebPs in memory and checks which frames DecodePicture hands
 * over, with what position and what pixels. The receiver Frames gathers the Begin, Row and End
 * calls into a list that the tests then read. Sampling cases give each frame a colour made from
 * its number, so a pixel shows which frame arrived. Cut and compositing cases ask for 64 frames,
 * more than their files hold, so that no frame is dropped by sampling.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AnimationEncoding.h"
#include "PictureDecoding.h"
#include "PictureEncoding.h"

namespace {

using namespace quillane::test;
using quillane::DecodeOutcome;
using quillane::DecodePicture;
using quillane::FramePosition;
using quillane::Orientation;
using quillane::PictureReceiver;
using quillane::RgbPicture;
using Bytes = std::vector<uint8_t>;

// The offsets and probes of the compositing cases are written out for this side; another value
// would move the clipped and untouched areas away from them.
constexpr uint32_t kSide = 64;
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{220, 20, 20};
constexpr Rgb kGreen{20, 200, 40};
constexpr Rgb kBlue{30, 40, 210};
constexpr Rgb kGrey{128, 128, 128};

struct Frame {
  RgbPicture picture;
  FramePosition position;
};

// Keeps every picture handed over.
class Frames final : public PictureReceiver {
 public:
  // The entry starts without pixels or position. Row and End work on the last entry, so a Begin
  // has to come before them.
  void Begin(uint32_t width, uint32_t height, Orientation orientation) override {
    frames.push_back(Frame{RgbPicture{width, height, {}, orientation}, {}});
  }
  void Row(const uint8_t* rgb) override {
    auto& pixels = frames.back().picture.rgb;
    // Rows are joined without padding, width * 3 bytes each, which is the layout PixelAt counts
    // on.
    pixels.insert(pixels.end(), rgb, rgb + size_t{frames.back().picture.width} * 3);
  }
  bool End(const FramePosition& position) override {
    frames.back().position = position;
    // True asks for further frames; FirstOnly below shows the other answer.
    return true;
  }

  std::vector<Frame> frames;
};

Rgb PixelAt(const RgbPicture& picture, uint32_t x, uint32_t y) {
  // at() throws where too few rows came, so a short picture fails the test instead of being read
  // past its end.
  const size_t at = (size_t{y} * picture.width + x) * 3;
  return {picture.rgb.at(at), picture.rgb.at(at + 1), picture.rgb.at(at + 2)};
}

// Frame k of a numbered animation is all of colour k.
Rgb Numbered(uint32_t k) { return {static_cast<uint8_t>(10 + 20 * k), 90, 200}; }

struct Sampling {
  const char* name;
  std::function<Bytes()> file;
  // The most frames to hand over; a file with fewer gives what it has.
  int wanted;
  std::vector<uint32_t> indices;
  std::vector<double> seconds;  // empty where the file does not time its frames
};

class AnimationSampling : public testing::TestWithParam<Sampling> {};

TEST_P(AnimationSampling, HandsOverTheFramesAtTheMiddlesOfEqualStretches) {
  const Sampling& test = GetParam();
  Frames received;
  ASSERT_EQ(DecodePicture(test.file(), test.wanted, received), DecodeOutcome::Decoded);
  ASSERT_EQ(received.frames.size(), test.indices.size());
  for (size_t i = 0; i < test.indices.size(); ++i) {
    const Frame& frame = received.frames[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(frame.position.index, test.indices[i]);
    // An untimed file has to leave seconds unset; a 0 would pass for the start of the animation.
    EXPECT_EQ(frame.position.seconds.has_value(), !test.seconds.empty());
    if (!test.seconds.empty()) {
      EXPECT_DOUBLE_EQ(frame.position.seconds.value(), test.seconds[i]);
    }
    EXPECT_EQ(frame.picture.width, kSide);
    // Both encoders keep colours exactly, so one pixel is enough to show that the pixels belong to
    // the index reported.
    EXPECT_EQ(PixelAt(frame.picture, kSide / 2, kSide / 2), Numbered(test.indices[i]));
  }
}

// A frame for each delay (in hundredths of a second), each all of its own colour.
Bytes NumberedGif(const std::vector<int>& delays) {
  std::vector<GifFrame> frames;
  // Numbered puts 10 + 20 * k in one byte: frame 9 has 190, frame 12 has 250, and from frame 13 on
  // the value wraps.
  for (uint32_t k = 0; k < delays.size(); ++k)
    frames.emplace_back(Filled(kSide, kSide, Numbered(k)), delays[k]);
  return EncodeAnimatedGif(kSide, kSide, frames);
}

Bytes NumberedWebp(const std::vector<int>& milliseconds) {
  std::vector<WebpFrame> frames;
  // Neighbouring frames must differ, since libwebp's animation encoder folds a frame equal to the
  // one before into it, and the indices would shift.
  for (uint32_t k = 0; k < milliseconds.size(); ++k)
    frames.push_back(Opaque(Filled(kSide, kSide, Numbered(k)), milliseconds[k]));
  return EncodeAnimatedWebp(frames);
}

// GIF delays are in hundredths and WebP's in thousandths of a second, so Even(10, 10) and Even(10,
// 100) both last 1 s.
std::vector<int> Even(size_t count, int delay) { return std::vector<int>(count, delay); }

// The seconds expected are the starts of the chosen frames, not the middles that chose them: 1/6 s
// falls in frame 1, which starts at 0.1 s. A middle on a boundary, as 0.5 s is, belongs to the
// frame starting there. Untimed files are divided by count: the middles of thirds of ten frames
// are 1.67, 5 and 8.33, giving 1, 5 and 8.
INSTANTIATE_TEST_SUITE_P(
    Files, AnimationSampling,
    testing::Values(
        // 1 s in ten frames: the middles of thirds are at 1/6, 1/2 and 5/6 s.
        Sampling{
            "TimedGif", [] { return NumberedGif(Even(10, 10)); }, 3, {1, 5, 8}, {0.1, 0.5, 0.8}},
        Sampling{"UntimedGif", [] { return NumberedGif(Even(10, 0)); }, 3, {1, 5, 8}, {}},
        Sampling{
            "GifOfFewerFramesThanWanted", [] { return NumberedGif(Even(3, 0)); }, 5, {0, 1, 2}, {}},
        // A long first frame holds the first half: by time, not by count.
        Sampling{"GifWithALongFirstFrame",
                 [] {
                   // The whole lasts 2 s, so the middles of its halves are at 0.5 and 1.5 s. Frame
                   // 0 runs to 1 s and frame 3 from 1.4 to 1.6 s. Counting frames instead would
                   // give 1 and 4.
                   return NumberedGif({100, 20, 20, 20, 20, 20});
                 },
                 2,
                 {0, 3},
                 {0, 1.4}},
        // Delays of 0 and 1 are shown for 0.1 s, as browsers show them.
        Sampling{"GifWithDelaysOf0And1",
                 [] {
                   // The first two frames count as 0.1 s each, so the others start at 0.2 and 0.4
                   // s. Unlike a GIF whose delays are all 0, this one has times to report.
                   return NumberedGif({0, 1, 20, 20});
                 },
                 64,
                 {0, 1, 2, 3},
                 {0, 0.1, 0.2, 0.4}},
        Sampling{
            "TimedWebp", [] { return NumberedWebp(Even(10, 100)); }, 3, {1, 5, 8}, {0.1, 0.5, 0.8}},
        Sampling{"WebpWithALongFirstFrame",
                 [] {
                   // The same 2 s as the GIF above, in milliseconds.
                   return NumberedWebp({1000, 200, 200, 200, 200, 200});
                 },
                 2,
                 {0, 3},
                 {0, 1.4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationSampling, AGreyStartDoesNotHideThePictureAfterIt) {
  const RgbPicture pattern = BlockPattern(kSide, kSide);
  const GifFrame grey(Filled(kSide, kSide, kGrey), 10);
  // The delays add up to 1.2 s, so the middle is at 0.6 s, inside the pattern's stretch from 0.1
  // to 1.1 s. The pattern and the grey share one table of 256 colours.
  const Bytes gif = EncodeAnimatedGif(kSide, kSide, {grey, GifFrame(pattern, 100), grey});
  Frames received;
  ASSERT_EQ(DecodePicture(gif, 1, received), DecodeOutcome::Decoded);
  ASSERT_EQ(received.frames.size(), 1u);
  // The pattern covers the whole canvas, so nothing of the grey frame may be left in it.
  EXPECT_TRUE(received.frames[0].picture.rgb == pattern.rgb);
  EXPECT_EQ(received.frames[0].position.index, 1u);
  EXPECT_DOUBLE_EQ(received.frames[0].position.seconds.value(), 0.1);
}

// A picture of one frame is a still picture, with no place in time.
TEST(AnimationSampling, AOneFrameGifHasNoPosition) {
  Frames received;
  // Five are wanted, yet the single frame comes once and its delay of 0.5 s is not reported.
  ASSERT_EQ(DecodePicture(NumberedGif({50}), 5, received), DecodeOutcome::Decoded);
  ASSERT_EQ(received.frames.size(), 1u);
  EXPECT_FALSE(received.frames[0].position.index.has_value());
  EXPECT_FALSE(received.frames[0].position.seconds.has_value());
}

// Only the first 100,000 frames are looked at: the middle frame of 150,000 is the middle of
// those.
TEST(AnimationSampling, AGifOfCountlessFramesIsJudgedByItsStart) {
  // Frames of one pixel keep the file and the decode small. Taken over all 150,000 frames, the
  // middle would be 75,000, so the index expected below shows the limit at work.
  std::vector<GifFrame> frames(150'000, GifFrame(Filled(1, 1, kRed)));
  frames[0].picture = Filled(kSide, kSide, kBlue);
  Frames received;
  ASSERT_EQ(DecodePicture(EncodeAnimatedGif(kSide, kSide, frames), 1, received),
            DecodeOutcome::Decoded);
  ASSERT_EQ(received.frames.size(), 1u);
  EXPECT_EQ(received.frames[0].position.index, 50'000u);
}

// A receiver that has seen enough ends the decode.
TEST(AnimationSampling, StopsWhenNoMoreFramesAreWanted) {
  // Refuses after the first picture. Five frames are wanted of ten, so a decoder that ignored
  // End's answer would begin more than one.
  struct FirstOnly final : PictureReceiver {
    void Begin(uint32_t, uint32_t, Orientation) override { ++begun; }
    void Row(const uint8_t*) override {}
    bool End(const FramePosition&) override { return false; }
    int begun = 0;
  };
  for (const Bytes& file : {NumberedGif(Even(10, 10)), NumberedWebp(Even(10, 100))}) {
    FirstOnly receiver;
    // Being stopped by the receiver still counts as decoded.
    EXPECT_EQ(DecodePicture(file, 5, receiver), DecodeOutcome::Decoded);
    EXPECT_EQ(receiver.begun, 1);
  }
}

// A GIF cut inside a frame's data is judged by the frames before the cut, as a video by the
// frames it gave; libwebp reads an animation's container whole or not at all.
struct Cut {
  const char* name;
  std::function<Bytes()> file;
  DecodeOutcome outcome;
  // How many frames are handed over, numbered from 0 without gaps.
  size_t frames;
};

class CutAnimation : public testing::TestWithParam<Cut> {};

TEST_P(CutAnimation, GivesTheFramesBeforeTheCut) {
  Frames received;
  EXPECT_EQ(DecodePicture(GetParam().file(), 64, received), GetParam().outcome);
  ASSERT_EQ(received.frames.size(), GetParam().frames);
  for (uint32_t k = 0; k < received.frames.size(); ++k)
    EXPECT_EQ(received.frames[k].position.index, k);
}

// The first `frames` frames of a ten-frame GIF and `extra` bytes of the next.
Bytes CutGif(uint32_t frames, size_t extra) {
  // The length of a shorter GIF marks a place in this one only because the colour table always has
  // 256 entries and colours are numbered by first use, so the shared frames encode alike in both.
  const Bytes whole = NumberedGif(Even(10, 0));
  // The first frame begins after the header, the screen and the 256-colour table; a shorter GIF
  // of the same frames ends with its one-byte trailer where the next frame begins.
  const size_t next = frames == 0 ? 13 + 256 * 3 : NumberedGif(Even(frames, 0)).size() - 1;
  // The 40 extra bytes used below pass the frame's 8-byte control extension and 10-byte image
  // descriptor, so the cut falls in its pixel data.
  return Bytes(whole.begin(), whole.begin() + next + extra);
}

INSTANTIATE_TEST_SUITE_P(Files, CutAnimation,
                         testing::Values(Cut{"GifCutInItsSeventhFrame",
                                             [] { return CutGif(6, 40); }, DecodeOutcome::Decoded,
                                             6},
                                         Cut{"GifCutInItsFirstFrame", [] { return CutGif(0, 40); },
                                             DecodeOutcome::Undecodable, 0},
                                         Cut{"WebpCutInItsLastFrame",
                                             [] {
                                               Bytes webp = NumberedWebp(Even(10, 100));
                                               // The container is now shorter than the size in its
                                               // header, so even the nine frames left whole are not
                                               // given.
                                               webp.resize(webp.size() - 10);
                                               return webp;
                                             },
                                             DecodeOutcome::Undecodable, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// How frames are laid on the canvas: what a pixel shows after each frame.
struct Probe {
  // Counts the pictures received, which are all the file's frames.
  uint32_t frame;
  uint32_t x;
  uint32_t y;
  Rgb colour;
};

struct Compositing {
  const char* name;
  std::function<Bytes()> file;
  std::vector<Probe> probes;
};

class AnimationCompositing : public testing::TestWithParam<Compositing> {};

TEST_P(AnimationCompositing, ShowsEachFrameAsAViewerDoes) {
  Frames received;
  ASSERT_EQ(DecodePicture(GetParam().file(), 64, received), DecodeOutcome::Decoded);
  for (const Probe& probe : GetParam().probes) {
    SCOPED_TRACE(testing::Message()
                 << "frame " << probe.frame << " at " << probe.x << "," << probe.y);
    // Stops before the index below would run past the pictures received.
    ASSERT_LT(probe.frame, received.frames.size());
    const RgbPicture& picture = received.frames[probe.frame].picture;
    ASSERT_EQ(picture.width, kSide);
    ASSERT_EQ(picture.height, kSide);
    EXPECT_EQ(PixelAt(picture, probe.x, probe.y), probe.colour);
  }
}

// A square of `colour` with its left half of `see` (stored see-through where `see` is the
// frame's transparent colour).
RgbPicture HalfAndHalf(uint32_t side, Rgb see, Rgb colour) {
  RgbPicture picture = Filled(side, side, colour);
  for (uint32_t y = 0; y < side; ++y) {
    // For a side of 16, columns 0 to 7 get `see` and 8 to 15 keep `colour`.
    for (uint32_t x = 0; x < side / 2; ++x)
      std::copy(see.begin(), see.end(), &picture.rgb[(size_t{y} * side + x) * 3]);
  }
  return picture;
}

Bytes Gif(std::vector<GifFrame> frames) { return EncodeAnimatedGif(kSide, kSide, frames); }

// The disposal says what becomes of the frame's area when the next one is drawn: 1 keeps it, 2
// clears it, 3 puts back what was there before. 0 asks for nothing, and the cases expect the frame
// to stay.
GifFrame Square(uint32_t side, Rgb colour, int left, int top, int disposal = 0) {
  return GifFrame(Filled(side, side, colour), 10, left, top, disposal);
}

INSTANTIATE_TEST_SUITE_P(
    Files, AnimationCompositing,
    testing::Values(
        Compositing{"CanvasStartsBlack",
                    [] {
                      // The second frame makes this an animation; with one it would be a still
                      // picture.
                      return Gif({Square(16, kRed, 8, 8), Square(16, kRed, 8, 8)});
                    },
                    {{0, 0, 0, kBlack}, {0, 10, 10, kRed}, {0, 63, 63, kBlack}}},
        Compositing{"KeptFramesStay",
                    [] {
                      return Gif({Square(64, kRed, 0, 0, 1), Square(16, kBlue, 8, 8)});
                    },
                    {{1, 0, 0, kRed}, {1, 10, 10, kBlue}, {1, 30, 30, kRed}}},
        Compositing{"TransparentPixelsShowWhatIsUnder",
                    [] {
                      // Placed at 8, the see-through half covers columns 8 to 15 and the blue one
                      // 16 to 23, which the probes at 9 and 22 tell apart.
                      const GifFrame half(HalfAndHalf(16, kGreen, kBlue), 10, 8, 8, 0, kGreen);
                      return Gif({Square(64, kRed, 0, 0), half});
                    },
                    {{1, 9, 9, kRed}, {1, 22, 9, kBlue}}},
        Compositing{"BackgroundDisposalClearsToBlack",
                    [] {
                      // The green frame is still whole in picture 1, as its area is cleared only
                      // for picture 2. The red at 40,40 lies outside its 32 pixels and stays.
                      return Gif({Square(64, kRed, 0, 0), Square(32, kGreen, 0, 0, 2),
                                  Square(8, kBlue, 50, 50)});
                    },
                    {{1, 5, 5, kGreen}, {2, 5, 5, kBlack}, {2, 40, 40, kRed}, {2, 52, 52, kBlue}}},
        Compositing{"PreviousDisposalPutsBackWhatWasThere",
                    [] {
                      // Differs from the case above only in the disposal, so the same pixel turns
                      // red instead of black.
                      return Gif({Square(64, kRed, 0, 0), Square(32, kGreen, 0, 0, 3),
                                  Square(8, kBlue, 50, 50)});
                    },
                    {{1, 5, 5, kGreen}, {2, 5, 5, kRed}, {2, 52, 52, kBlue}}},
        Compositing{"PreviousDisposalOfAFirstFrameLeavesBlack",
                    [] {
                      // Nothing was drawn before the first frame, so what is put back is the empty
                      // canvas.
                      return Gif({Square(32, kGreen, 0, 0, 3), Square(8, kBlue, 50, 50)});
                    },
                    {{0, 5, 5, kGreen}, {1, 5, 5, kBlack}}},
        Compositing{"FramesPastTheEdgeAreClipped",
                    [] {
                      // The blue square would reach column 71, and only 56 to 63 are on the
                      // canvas. The green one starts at 100, wholly outside, yet still counts as a
                      // frame.
                      return Gif({Square(64, kRed, 0, 0), Square(16, kBlue, 56, 56),
                                  Square(16, kGreen, 100, 0)});
                    },
                    {{1, 60, 60, kBlue}, {1, 50, 50, kRed}, {2, 60, 60, kBlue}}},
        Compositing{"WebpTransparencyIsBlack",
                    [] {
                      // Each WebP frame is given as the whole canvas, so the red of the frame
                      // before must not show through the see-through half.
                      WebpFrame half = Opaque(HalfAndHalf(kSide, kBlack, kBlue), 100);
                      for (size_t pixel = 0; pixel < half.rgba.size() / 4; ++pixel) {
                        // Alpha is the last of a pixel's four bytes.
                        if (pixel % kSide < kSide / 2) half.rgba[pixel * 4 + 3] = 0;
                      }
                      return EncodeAnimatedWebp({Opaque(Filled(kSide, kSide, kRed), 100), half});
                    },
                    {{0, 5, 5, kRed}, {1, 5, 5, kBlack}, {1, 50, 5, kBlue}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
