#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempTree.h"
#include "VideoEncoding.h"
#include "VideoFrames.h"

namespace {

using namespace quillane::test;
using quillane::DecodeOutcome;
using quillane::FramePosition;
using quillane::ReadVideoFrames;
using quillane::RgbPicture;

constexpr int kSeconds = 5;

std::vector<RgbPicture> ReadFrames(const std::string& path, int count, DecodeOutcome& outcome,
                                   std::vector<FramePosition>* positions = nullptr) {
  std::vector<RgbPicture> frames;
  outcome = ReadVideoFrames(quillane::ReadableFile(path), count,
                            [&](const RgbPicture& frame, const FramePosition& position) {
                              frames.push_back(frame);
                              if (positions) positions->push_back(position);
                              return true;
                            });
  return frames;
}

// The second a frame was taken in, from its middle pixel's colour; -1 when none is near.
int SecondOf(const RgbPicture& frame) {
  const uint8_t* pixel = &frame.rgb[(size_t{frame.height / 2} * frame.width + frame.width / 2) * 3];
  for (int second = 0; second < kSeconds; ++second) {
    uint8_t colour[3];
    ColourOfSecond(second, colour);
    if (std::abs(pixel[0] - colour[0]) < 30 && std::abs(pixel[1] - colour[1]) < 30 &&
        std::abs(pixel[2] - colour[2]) < 30) {
      return second;
    }
  }
  return -1;
}

class VideoFrames : public testing::TestWithParam<const char*> {
 protected:
  TempTree tree_;
  std::string path_ = tree_.Path(std::string("video.") + GetParam());
};

TEST_P(VideoFrames, SpreadsTheFramesOverTheLength) {
  WriteTestVideo(path_, GetParam(), 160, 120, kSeconds);
  DecodeOutcome outcome;
  std::vector<FramePosition> positions;
  const std::vector<RgbPicture> frames = ReadFrames(path_, 5, outcome, &positions);
  EXPECT_EQ(outcome, DecodeOutcome::Decoded);
  ASSERT_EQ(frames.size(), 5u);
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].width, 160u);
    EXPECT_EQ(frames[i].height, 120u);
    EXPECT_EQ(frames[i].rgb.size(), 160u * 120u * 3u);
    // One frame from each second: the key frame that starts it, at that second.
    EXPECT_EQ(SecondOf(frames[i]), static_cast<int>(i));
    ASSERT_TRUE(positions[i].seconds) << i;
    EXPECT_NEAR(*positions[i].seconds, static_cast<double>(i), 0.05) << i;
    EXPECT_FALSE(positions[i].index);
  }
}

TEST_P(VideoFrames, StopsWhenTold) {
  WriteTestVideo(path_, GetParam(), 160, 120, kSeconds);
  int handed = 0;
  const DecodeOutcome outcome = ReadVideoFrames(quillane::ReadableFile(path_), 5,
                                                [&](const RgbPicture&, const FramePosition&) {
                                                  ++handed;
                                                  return false;
                                                });
  EXPECT_EQ(outcome, DecodeOutcome::Decoded);
  EXPECT_EQ(handed, 1);
}

TEST_P(VideoFrames, SmallFramesAreTooSmall) {
  WriteTestVideo(path_, GetParam(), 48, 32, 2);
  DecodeOutcome outcome;
  EXPECT_TRUE(ReadFrames(path_, 5, outcome).empty());
  EXPECT_EQ(outcome, DecodeOutcome::TooSmall);
}

// A copy cut anywhere gives frames from what is left, or none; it never hangs or crashes.
TEST_P(VideoFrames, ACutCopyGivesWhatItCan) {
  WriteTestVideo(path_, GetParam(), 160, 120, kSeconds);
  const auto size = std::filesystem::file_size(path_);
  for (const auto kept : {size / 10, size / 2, size - 100}) {
    std::filesystem::resize_file(path_, kept);
    DecodeOutcome outcome;
    const std::vector<RgbPicture> frames = ReadFrames(path_, 5, outcome);
    EXPECT_TRUE(outcome == DecodeOutcome::Decoded || outcome == DecodeOutcome::Undecodable)
        << kept << " bytes";
    EXPECT_EQ(outcome == DecodeOutcome::Decoded, !frames.empty()) << kept << " bytes";
    for (const RgbPicture& frame : frames) EXPECT_NE(SecondOf(frame), -1) << kept << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(Containers, VideoFrames, testing::Values("avi", "mp4", "matroska"),
                         [](const auto& info) { return std::string(info.param); });

// MPEG streams carry no index: a seek lands by timestamp, anywhere between key frames. With a
// key frame at the start only, a seek that reaches none gives no frame, and the stream is read
// from its start instead.
class OneKeyFrame : public VideoFrames {};

// Every frame handed over shows what the stream shows there, never one made against a key frame
// the decoder was not given: the first, then later ones in order.
TEST_P(OneKeyFrame, GivesTheFramesItShows) {
  WriteTestVideo(path_, GetParam(), 160, 120, kSeconds, kSeconds);
  DecodeOutcome outcome;
  const std::vector<RgbPicture> frames = ReadFrames(path_, 5, outcome);
  EXPECT_EQ(outcome, DecodeOutcome::Decoded);
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(SecondOf(frames[0]), 0);
  for (size_t i = 1; i < frames.size(); ++i)
    EXPECT_GT(SecondOf(frames[i]), SecondOf(frames[i - 1]));
}

// A long stream is read from its start only so far: the first frame is handed over, the frames
// further on are never reached.
TEST_P(OneKeyFrame, IsNotDecodedToItsEnd) {
  constexpr int kLongSeconds = 120;
  WriteTestVideo(path_, GetParam(), 160, 120, kLongSeconds, kLongSeconds);
  DecodeOutcome outcome;
  const std::vector<RgbPicture> frames = ReadFrames(path_, 5, outcome);
  EXPECT_EQ(outcome, DecodeOutcome::Decoded);
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(SecondOf(frames[0]), 0);
  EXPECT_LT(frames.size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Containers, OneKeyFrame, testing::Values("mpegts", "mpeg"),
                         [](const auto& info) { return std::string(info.param); });

struct BadFile {
  const char* name;
  std::string content;
};

TEST(VideoFramesOfBadFiles, AreUndecodable) {
  const BadFile files[] = {
      {"empty", ""},
      {"avi-header-only", std::string("RIFF\x10\x00\x00\x00"
                                      "AVI LIST",
                                      16)},
      {"mpeg-pack-then-noise", std::string("\x00\x00\x01\xBA", 4) + std::string(5000, '\x5A')},
      {"playlist", "#EXTM3U\n#EXTINF:10,\nvideo.avi\n"},
      {"text", "not a video at all\n"},
  };
  TempTree tree;
  for (const BadFile& file : files) {
    tree.File(file.name, file.content);
    DecodeOutcome outcome;
    EXPECT_TRUE(ReadFrames(tree.Path(file.name), 5, outcome).empty()) << file.name;
    EXPECT_EQ(outcome, DecodeOutcome::Undecodable) << file.name;
  }
  DecodeOutcome outcome;
  ReadFrames(tree.Path("missing"), 5, outcome);
  EXPECT_EQ(outcome, DecodeOutcome::Undecodable);
}

// A FIFO in a video's place is not opened for reading, which would wait for a writer.
TEST(VideoFramesOfBadFiles, AFifoIsUndecodableWithoutWaiting) {
  TempTree tree;
  ASSERT_EQ(mkfifo(tree.Path("video.avi").c_str(), 0600), 0);
  DecodeOutcome outcome;
  ReadFrames(tree.Path("video.avi"), 5, outcome);
  EXPECT_EQ(outcome, DecodeOutcome::Undecodable);
}

}  // namespace
