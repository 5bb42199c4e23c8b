/*
 * Turns the messages between the content check and its decoder worker into bytes and back. The
 * first byte of each message is its type, and each reader checks the exact length and that type
 * before it reads the rest, so a short, long or foreign message is refused. Numbers wider than a
 * byte are copied in the machine's own byte order, so both ends must share the same layout.
 */
#include "DecodeMessages.h"

#include <cmath>
#include <cstring>

#include "ContentInput.h"

namespace quillane::decode_message {

namespace {

// An input message: its type, which of the position's parts are there, the seconds, the index,
// then the values.
constexpr uint8_t kHasSeconds = 1;
constexpr uint8_t kHasIndex = 2;
// With an 8-byte double this is 1 + 1 + 8 + 4 = 14 bytes, without padding, so the values start at
// offset 14.
constexpr size_t kInputHeader = 1 + 1 + sizeof(double) + sizeof(uint32_t);

}  // namespace

std::vector<uint8_t> MakeRequest(const Request& request) {
  return {kRequest, static_cast<uint8_t>(request.kind), static_cast<uint8_t>(request.frames)};
}

std::optional<Request> ReadRequest(std::span<const uint8_t> message) {
  if (message.size() != 3 || message[0] != kRequest) return std::nullopt;
  const auto kind = static_cast<ContentKind>(message[1]);
  if (kind != ContentKind::Picture && kind != ContentKind::Video) return std::nullopt;
  const int frames = message[2];
  if (frames < 1 || frames > kMostFrames) return std::nullopt;
  return Request{kind, frames};
}

// Overwrites all of `message`, so a caller can pass the same vector for frame after frame and keep
// its capacity. A missing time or index is still written, as 0; the flag byte tells it from a real
// 0.
void Input(std::span<const float> input, const FramePosition& position,
           std::vector<uint8_t>& message) {
  message.resize(kInputHeader + input.size_bytes());
  message[0] = kInput;
  message[1] =
      static_cast<uint8_t>((position.seconds ? kHasSeconds : 0) | (position.index ? kHasIndex : 0));
  const double seconds = position.seconds.value_or(0.0);
  const uint32_t index = position.index.value_or(0);
  std::memcpy(message.data() + 2, &seconds, sizeof seconds);
  std::memcpy(message.data() + 2 + sizeof seconds, &index, sizeof index);
  std::memcpy(message.data() + kInputHeader, input.data(), input.size_bytes());
}

// On false, `input` and `position` are as they were, since length, type and flag bits are checked
// first.
bool ReadInput(std::span<const uint8_t> message, std::vector<float>& input,
               FramePosition& position) {
  if (message.size() != kInputHeader + kContentInputValues * sizeof(float) ||
      message[0] != kInput || (message[1] & ~(kHasSeconds | kHasIndex)) != 0)
    return false;
  double seconds = 0;
  uint32_t index = 0;
  std::memcpy(&seconds, message.data() + 2, sizeof seconds);
  std::memcpy(&index, message.data() + 2 + sizeof seconds, sizeof index);
  // A worker's word is not trusted: a time that is no time is dropped.
  position = FramePosition{};
  if ((message[1] & kHasSeconds) != 0 && std::isfinite(seconds) && seconds >= 0)
    position.seconds = seconds;
  if ((message[1] & kHasIndex) != 0) position.index = index;
  input.resize(kContentInputValues);
  std::memcpy(input.data(), message.data() + kInputHeader, kContentInputValues * sizeof(float));
  return true;
}

std::vector<uint8_t> Ready() { return {kReady}; }

bool IsReady(std::span<const uint8_t> message) {
  return message.size() == 1 && message[0] == kReady;
}

std::vector<uint8_t> Finished(DecodeOutcome outcome) {
  return {kFinished, static_cast<uint8_t>(outcome)};
}

std::optional<DecodeOutcome> ReadFinished(std::span<const uint8_t> message) {
  if (message.size() != 2 || message[0] != kFinished) return std::nullopt;
  const auto outcome = static_cast<DecodeOutcome>(message[1]);
  // There is no default case: a byte that matches no listed outcome leaves the switch and is
  // refused below.
  switch (outcome) {
    case DecodeOutcome::Decoded:
    case DecodeOutcome::TooSmall:
    case DecodeOutcome::TooBig:
    case DecodeOutcome::Undecodable:
    case DecodeOutcome::NoDecoder:
    case DecodeOutcome::Unreadable:
      return outcome;
  }
  return std::nullopt;
}

}  // namespace quillane::decode_message
