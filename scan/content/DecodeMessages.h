#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ContentKind.h"
#include "PictureDecoding.h"

namespace quillane {

// Larger picture files are not read: no picture the check can use needs that much.
inline constexpr uint64_t kLargestPictureFile = uint64_t{256} << 20;

// What the content check and its decoder worker say to each other over their channel: a
// request names what the file handed over is; the answer is the network's input for each
// picture or frame, as it is made, then how the decoding ended.
namespace decode_message {

inline constexpr uint8_t kRequest = 1;
inline constexpr uint8_t kInput = 2;
inline constexpr uint8_t kFinished = 3;
// Sent once by a new worker when its decoders are loaded and it is contained.
inline constexpr uint8_t kReady = 4;

// What to decode: the kind of file and, for a video or an animation, how many frames to take.
struct Request {
  ContentKind kind = ContentKind::Picture;
  int frames = 1;
};

// The most frames a request may ask for.
inline constexpr int kMostFrames = 64;

std::vector<uint8_t> MakeRequest(const Request& request);
std::optional<Request> ReadRequest(std::span<const uint8_t> message);

// `input` holds the network's input values (kContentInputValues of them); `position` where the
// picture was in its video or animation.
void Input(std::span<const float> input, const FramePosition& position,
           std::vector<uint8_t>& message);
bool ReadInput(std::span<const uint8_t> message, std::vector<float>& input,
               FramePosition& position);

std::vector<uint8_t> Ready();
bool IsReady(std::span<const uint8_t> message);

std::vector<uint8_t> Finished(DecodeOutcome outcome);
std::optional<DecodeOutcome> ReadFinished(std::span<const uint8_t> message);

}  // namespace decode_message
}  // namespace quillane
