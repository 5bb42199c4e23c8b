// ContentDecoder, the scanning side of the decoder worker, against a fake worker told by each
// file how to misbehave: whatever a worker does, it costs its own file only, a worker that
// cannot be trusted any more is ended and gone, and the next file gets a fresh one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "ContentDecoder.h"
#include "ProcessTable.h"
#include "TempTree.h"

namespace quillane {
namespace {

using namespace std::chrono_literals;

// Long beside what the fake takes to answer, short beside a test run.
constexpr auto kShortTime = 1500ms;

DecoderSettings FakeWorker(std::chrono::milliseconds time = kShortTime) {
  return DecoderSettings{QUILLANE_FAKE_DECODER, time, time};
}

// The one worker process this test has running.
pid_t OnlyWorker() {
  const std::vector<pid_t> children = ChildProcesses(getpid());
  EXPECT_EQ(children.size(), 1u);
  return children.empty() ? -1 : children.front();
}

// Files whose first word tells the fake worker what to do.
class ContentDecoderWithFakeWorker : public ::testing::Test {
 protected:
  std::optional<ContentStatus> Decode(
      ContentDecoder& decoder, const std::string& word, ContentKind kind = ContentKind::Picture,
      const std::function<bool()>& keepWaiting = [] { return true; }) {
    tree_.File(word, word + "\n");
    const ReadableFile file(tree_.Path(word));
    inputs_ = 0;
    return decoder.Decode(
        file, kind, {},
        [this](const float*, const FramePosition& position) {
          ++inputs_;
          position_ = position;
        },
        keepWaiting);
  }

  TempTree tree_;
  int inputs_ = 0;
  FramePosition position_;
};

struct WorkerCase {
  const char* name;
  const char* word;
  ContentKind kind;
  ContentStatus expected;
  int inputs;       // handed over before the end
  bool workerEnds;  // and the next file is decoded by a new one
};

class ContentDecoderMisbehavingWorker : public ContentDecoderWithFakeWorker,
                                        public ::testing::WithParamInterface<WorkerCase> {};

TEST_P(ContentDecoderMisbehavingWorker, CostsItsFileOnly) {
  const WorkerCase& c = GetParam();
  ContentDecoder decoder(FakeWorker());
  ASSERT_EQ(Decode(decoder, "picture"), ContentStatus::Checked);
  const pid_t first = OnlyWorker();

  EXPECT_EQ(Decode(decoder, c.word, c.kind), c.expected);
  EXPECT_EQ(inputs_, c.inputs);
  EXPECT_EQ(ProcessExists(first), !c.workerEnds);

  EXPECT_EQ(Decode(decoder, "picture"), ContentStatus::Checked);
  EXPECT_EQ(inputs_, 1);
  EXPECT_EQ(OnlyWorker() != first, c.workerEnds);
}

constexpr auto kPicture = ContentKind::Picture;
constexpr auto kVideo = ContentKind::Video;

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentDecoderMisbehavingWorker,
    ::testing::Values(
        WorkerCase{"NeverAnswers", "sleep", kPicture, ContentStatus::TimedOut, 0, true},
        WorkerCase{"NeverAnswersOnAVideo", "sleep", kVideo, ContentStatus::TimedOut, 0, true},
        WorkerCase{"Aborts", "abort", kPicture, ContentStatus::DecoderFailed, 0, true},
        WorkerCase{"Segfaults", "segfault", kPicture, ContentStatus::DecoderFailed, 0, true},
        WorkerCase{"AllocatesWithoutBound", "hog", kPicture, ContentStatus::DecoderFailed, 0, true},
        WorkerCase{"ClosesItsChannel", "hang-up", kPicture, ContentStatus::DecoderFailed, 0, true},
        WorkerCase{"AnswersGarbage", "garbage", kPicture, ContentStatus::DecoderFailed, 0, true},
        WorkerCase{"BreaksTheFraming", "overlong", kPicture, ContentStatus::DecoderFailed, 0, true},
        // A video is judged by the frames it gave before its worker stalled or died.
        WorkerCase{"StallsAfterAFrame", "input-then-sleep", kVideo, ContentStatus::Checked, 1,
                   true},
        WorkerCase{"DiesAfterAFrame", "input-then-abort", kVideo, ContentStatus::Checked, 1, true},
        WorkerCase{"FindsItUndecodable", "undecodable", kPicture, ContentStatus::Undecodable, 0,
                   false},
        WorkerCase{"FindsItTooBig", "too-big", kPicture, ContentStatus::TooBig, 0, false},
        WorkerCase{"HasNoDecoderForIt", "no-decoder", kPicture, ContentStatus::NoDecoder, 0, false},
        WorkerCase{"DecodesAVideo", "picture", kVideo, ContentStatus::Checked, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Where a frame was in its video comes through with its input.
TEST_F(ContentDecoderWithFakeWorker, HandsOverWhereTheFrameWas) {
  ContentDecoder decoder(FakeWorker());
  ASSERT_EQ(Decode(decoder, "frame-at-12.5", kVideo), ContentStatus::Checked);
  EXPECT_EQ(position_.seconds, 12.5);
  EXPECT_EQ(position_.index, 3u);
  ASSERT_EQ(Decode(decoder, "picture"), ContentStatus::Checked);
  EXPECT_FALSE(position_.seconds);
  EXPECT_FALSE(position_.index);
}

// Time enough that only the stop can end the decode.
TEST_F(ContentDecoderWithFakeWorker,
       AStopDuringANeverEndingDecodeEndsItWithNoStatusAndEndsTheWorker) {
  ContentDecoder decoder(FakeWorker(std::chrono::minutes(10)));
  ASSERT_EQ(Decode(decoder, "picture"), ContentStatus::Checked);
  const pid_t first = OnlyWorker();

  int asked = 0;
  EXPECT_EQ(Decode(decoder, "sleep", kPicture, [&] { return ++asked < 5; }), std::nullopt);
  EXPECT_EQ(asked, 5);
  EXPECT_FALSE(ProcessExists(first));
  EXPECT_TRUE(ChildProcesses(getpid()).empty());

  EXPECT_EQ(Decode(decoder, "picture"), ContentStatus::Checked);
  EXPECT_NE(OnlyWorker(), first);
}

TEST_F(ContentDecoderWithFakeWorker, AWorkerThatCannotStartFailsTheFileAndLeavesNoProcess) {
  tree_.Link(QUILLANE_FAKE_DECODER, "fake-decoder-unready");
  for (const std::string& path : {tree_.Path("fake-decoder-unready"), tree_.Path("missing")}) {
    ContentDecoder decoder(DecoderSettings{path, kShortTime, kShortTime});
    EXPECT_EQ(Decode(decoder, "picture"), ContentStatus::DecoderFailed) << path;
    EXPECT_EQ(inputs_, 0);
    EXPECT_TRUE(ChildProcesses(getpid()).empty()) << path;
  }
}

TEST_F(ContentDecoderWithFakeWorker, NoWorkerOutlivesItsDecoder) {
  pid_t worker = -1;
  {
    ContentDecoder decoder(FakeWorker());
    ASSERT_EQ(Decode(decoder, "picture"), ContentStatus::Checked);
    worker = OnlyWorker();
  }
  EXPECT_FALSE(ProcessExists(worker));
}

}  // namespace
}  // namespace quillane
