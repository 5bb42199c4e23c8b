// The worker's answers are read by the scanning side as untrusted input: what does not fit the
// protocol is refused, and a frame's time that is no time is dropped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "ContentInput.h"
#include "DecodeMessages.h"

namespace quillane {
namespace {

using Bytes = std::vector<uint8_t>;

// Requests go through the writer and back through the reader at both ends of the allowed range, 1
// and 64 frames, and once between them.
TEST(DecodeRequest, CarriesTheKindAndTheFrameCountWithinTheirBounds) {
  for (const int frames : {1, 5, 64}) {
    const auto request =
        decode_message::ReadRequest(decode_message::MakeRequest({ContentKind::Video, frames}));
    ASSERT_TRUE(request) << frames;
    EXPECT_EQ(request->kind, ContentKind::Video);
    EXPECT_EQ(request->frames, frames);
  }
  // The bytes are type, kind and frame count. In order, these have a count of 0, a count of 65,
  // kinds 0 and 3 on either side of the known ones, no count at all, and the type of another
  // message. Each has at least two bytes, which the failure text needs for bad[1].
  for (const Bytes& bad :
       {Bytes{decode_message::kRequest, 2, 0}, Bytes{decode_message::kRequest, 2, 65},
        Bytes{decode_message::kRequest, 0, 5}, Bytes{decode_message::kRequest, 3, 5},
        Bytes{decode_message::kRequest, 1}, Bytes{decode_message::kInput, 1, 5}})
    EXPECT_FALSE(decode_message::ReadRequest(bad)) << int(bad[1]) << " " << bad.size();
}

// An input message with `seconds` written in whatever it holds, bypassing the writer's checks.
Bytes InputWithSeconds(double seconds) {
  const std::vector<float> values(kContentInputValues, 0.25f);
  Bytes message;
  // A valid time of 0.0 makes the writer mark the time as present, so the reader will look at the
  // bytes replaced below.
  decode_message::Input(values, {0.0, 7u}, message);
  // The time starts at byte 2, after the type and the flags; memcpy copes with that unaligned
  // place.
  std::memcpy(message.data() + 2, &seconds, sizeof seconds);
  return message;
}

struct SecondsCase {
  const char* name;
  double sent;
  // Whether the reader hands the time on; the message itself is accepted either way.
  bool kept;
};

class InputSeconds : public ::testing::TestWithParam<SecondsCase> {};

// A bad time costs only itself: ReadInput still succeeds, and the index and the values arrive
// unchanged.
TEST_P(InputSeconds, KeepsOnlyATimeThatIsOne) {
  std::vector<float> values;
  FramePosition position;
  ASSERT_TRUE(decode_message::ReadInput(InputWithSeconds(GetParam().sent), values, position));
  EXPECT_EQ(position.seconds.has_value(), GetParam().kept);
  // An empty optional must not be dereferenced, so the value is compared only where one is
  // expected.
  if (GetParam().kept) {
    EXPECT_EQ(*position.seconds, GetParam().sent);
  }
  EXPECT_EQ(position.index, 7u);
  ASSERT_EQ(values.size(), kContentInputValues);
  EXPECT_EQ(values.front(), 0.25f);
  EXPECT_EQ(values.back(), 0.25f);
}

// Zero is a valid time, the very start of a video. 3723.25 is 1 hour, 2 minutes and 3.25 seconds,
// and a double holds it exactly, so it can be compared for equality.
INSTANTIATE_TEST_SUITE_P(
    Times, InputSeconds,
    ::testing::Values(SecondsCase{"Zero", 0.0, true}, SecondsCase{"AnHourAndMore", 3723.25, true},
                      SecondsCase{"Negative", -1.0, false},
                      SecondsCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), false},
                      SecondsCase{"Infinite", std::numeric_limits<double>::infinity(), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeInput, RefusesWhatIsNotAWholeInput) {
  const std::vector<float> values(kContentInputValues, 0.5f);
  Bytes message;
  decode_message::Input(values, {}, message);
  std::vector<float> read;
  // Filled beforehand, so that the checks below show that ReadInput clears what a message without
  // a position does not carry.
  FramePosition position{1.0, 1u};
  ASSERT_TRUE(decode_message::ReadInput(message, read, position));
  EXPECT_FALSE(position.seconds);
  EXPECT_FALSE(position.index);

  // The length must match exactly: one byte too few and one too many are both refused.
  Bytes shorter(message.begin(), message.end() - 1);
  EXPECT_FALSE(decode_message::ReadInput(shorter, read, position));
  Bytes longer = message;
  longer.push_back(0);
  EXPECT_FALSE(decode_message::ReadInput(longer, read, position));
  Bytes unknownFlag = message;
  // A flag bit the reader does not know refuses the message, though its length and type are right.
  unknownFlag[1] = 0x80;
  EXPECT_FALSE(decode_message::ReadInput(unknownFlag, read, position));
  Bytes otherType = message;
  otherType[0] = decode_message::kFinished;
  EXPECT_FALSE(decode_message::ReadInput(otherType, read, position));
}

// Each outcome survives the round trip, while the codes 6 and 255 and a message without its
// outcome byte give no outcome at all.
TEST(DecodeFinished, KnowsEveryOutcomeAndNothingElse) {
  for (const DecodeOutcome outcome :
       {DecodeOutcome::Decoded, DecodeOutcome::TooSmall, DecodeOutcome::TooBig,
        DecodeOutcome::Undecodable, DecodeOutcome::NoDecoder, DecodeOutcome::Unreadable})
    EXPECT_EQ(decode_message::ReadFinished(decode_message::Finished(outcome)), outcome);
  EXPECT_FALSE(decode_message::ReadFinished(Bytes{decode_message::kFinished, 6}));
  EXPECT_FALSE(decode_message::ReadFinished(Bytes{decode_message::kFinished, 255}));
  EXPECT_FALSE(decode_message::ReadFinished(Bytes{decode_message::kFinished}));
}

}  // namespace
}  // namespace quillane
