// Media Foundation's source reader on short videos of four colour blocks (make-videos.sh): frames
// spread over the video, right way up, R, G, B in that order, and the files it must refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FixturePaths.h"
#include "TempTree.h"
#include "VideoFrames.h"

namespace quillane {
namespace {

using Colour = std::array<int, 3>;
// The blocks of ../pictures/make-pictures.py: top left, top right, bottom left, bottom right.
constexpr std::array<Colour, 4> kQuadrants = {
    {{230, 20, 20}, {20, 200, 40}, {30, 40, 220}, {250, 240, 120}}};
// Lossy codecs at small sizes shift colours a little, most of all in red and blue.
constexpr int kTolerance = 24;

std::string VideoPath(const std::string& name) {
  return std::string(kVideoFixtureFolder) + "/" + name;
}

// How far the centre of each block is from its colour, on the worst channel.
int LargestCentreError(const RgbPicture& picture) {
  int largest = 0;
  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    const uint32_t x = picture.width * (quadrant % 2 == 0 ? 1 : 3) / 4;
    const uint32_t y = picture.height * (quadrant < 2 ? 1 : 3) / 4;
    const uint8_t* pixel = &picture.rgb[(size_t{y} * picture.width + x) * 3];
    for (int channel = 0; channel < 3; ++channel)
      largest = std::max(largest, std::abs(pixel[channel] - kQuadrants[quadrant][channel]));
  }
  return largest;
}

struct VideoCase {
  const char* name;
  const char* file;
};

class VideoFramesTest : public ::testing::TestWithParam<VideoCase> {};

TEST_P(VideoFramesTest, HandsOverFramesSpreadOverTheVideo) {
  std::vector<RgbPicture> frames;
  EXPECT_EQ(ReadVideoFrames(ReadableFile(VideoPath(GetParam().file)), 5,
                            [&](const RgbPicture& frame, const FramePosition&) {
                              frames.push_back(frame);
                              return true;
                            }),
            DecodeOutcome::Decoded);
  ASSERT_EQ(frames.size(), 5u);
  for (const RgbPicture& frame : frames) {
    ASSERT_EQ(frame.width, 320u);
    ASSERT_EQ(frame.height, 240u);
    ASSERT_EQ(frame.rgb.size(), 320u * 240u * 3u);
    EXPECT_LE(LargestCentreError(frame), kTolerance);
  }
}

TEST_P(VideoFramesTest, StopsWhenTold) {
  int handed = 0;
  EXPECT_EQ(ReadVideoFrames(ReadableFile(VideoPath(GetParam().file)), 5,
                            [&](const RgbPicture&, const FramePosition&) {
                              ++handed;
                              return false;
                            }),
            DecodeOutcome::Decoded);
  EXPECT_EQ(handed, 1);
}

// The reader takes what the open file holds: not its name, which may say something else or be
// gone by then.
TEST_P(VideoFramesTest, ReadsTheOpenFileWhateverItsName) {
  const TempTree tree;
  const std::filesystem::path named = tree.Path("renamed.doc");
  std::filesystem::copy_file(VideoPath(GetParam().file), named);
  const ReadableFile file(named.string());
  std::filesystem::rename(named, tree.Path("moved.txt"));
  int handed = 0;
  EXPECT_EQ(ReadVideoFrames(file, 5,
                            [&](const RgbPicture& frame, const FramePosition&) {
                              ++handed;
                              return frame.width == 320 && LargestCentreError(frame) <= kTolerance;
                            }),
            DecodeOutcome::Decoded);
  EXPECT_EQ(handed, 5);
}

INSTANTIATE_TEST_SUITE_P(Containers, VideoFramesTest,
                         ::testing::Values(VideoCase{"AsfWmv2", "blocks-320x240.wmv"},
                                           VideoCase{"AviMpeg4", "blocks-320x240.avi"},
                                           VideoCase{"Mp4H264", "blocks-320x240.mp4"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  std::string path;
  DecodeOutcome outcome;
};

class RefusedVideoTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedVideoTest, HandsOverNothing) {
  int handed = 0;
  EXPECT_EQ(ReadVideoFrames(ReadableFile(GetParam().path), 5,
                            [&](const RgbPicture&, const FramePosition&) {
                              ++handed;
                              return true;
                            }),
            GetParam().outcome);
  EXPECT_EQ(handed, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedVideoTest,
                         ::testing::Values(RefusedCase{"TooSmall", VideoPath("blocks-48x48.wmv"),
                                                       DecodeOutcome::TooSmall},
                                           RefusedCase{"NotAVideo", VideoPath("make-videos.sh"),
                                                       DecodeOutcome::Undecodable},
                                           RefusedCase{"Missing", VideoPath("missing.wmv"),
                                                       DecodeOutcome::Undecodable}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillane
