#include "DecodeMessages.h"

#include <cstring>

#include "ContentInput.h"

namespace quillane::decode_message {

std::vector<uint8_t> Request(ContentKind kind) { return {kRequest, static_cast<uint8_t>(kind)}; }

std::optional<ContentKind> ReadRequest(std::span<const uint8_t> message) {
  if (message.size() != 2 || message[0] != kRequest) return std::nullopt;
  const auto kind = static_cast<ContentKind>(message[1]);
  if (kind != ContentKind::Picture && kind != ContentKind::Video) return std::nullopt;
  return kind;
}

void Input(std::span<const float> input, std::vector<uint8_t>& message) {
  message.resize(1 + input.size_bytes());
  message[0] = kInput;
  std::memcpy(message.data() + 1, input.data(), input.size_bytes());
}

bool ReadInput(std::span<const uint8_t> message, std::vector<float>& input) {
  if (message.size() != 1 + kContentInputValues * sizeof(float) || message[0] != kInput)
    return false;
  input.resize(kContentInputValues);
  std::memcpy(input.data(), message.data() + 1, kContentInputValues * sizeof(float));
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
  switch (outcome) {
    case DecodeOutcome::Decoded:
    case DecodeOutcome::TooSmall:
    case DecodeOutcome::TooBig:
    case DecodeOutcome::Undecodable:
      return outcome;
  }
  return std::nullopt;
}

}  // namespace quillane::decode_message
