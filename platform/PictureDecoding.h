#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quillane {

// Decoded pixels: rows from the top, three bytes (R, G, B) per pixel, no padding.
struct RgbPicture {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgb;
};

enum class DecodeOutcome {
  Decoded,
  TooSmall,     // a side under kSmallestCheckedSide: icons say nothing the check can use
  TooBig,       // the header promises more than kLargestPicturePixels
  Undecodable,  // not a picture this build reads, truncated or corrupt
  NoDecoder,    // a format this system has no decoder for (HEIF without its extension, say)
  Unreadable,   // the file could not be read
};

// Where in a video or an animation a frame is; a still picture has neither.
struct FramePosition {
  std::optional<double> seconds;  // from the start, where the file times its frames
  std::optional<uint32_t> index;  // an animation's frame, counted from 0
};

inline constexpr uint32_t kSmallestCheckedSide = 64;
inline constexpr uint64_t kLargestPicturePixels = 100'000'000;

// What the size rules say of a picture of these sides: TooSmall, TooBig or Decoded (go on).
inline DecodeOutcome PictureSizeOutcome(uint64_t width, uint64_t height) {
  if (width < kSmallestCheckedSide || height < kSmallestCheckedSide) return DecodeOutcome::TooSmall;
  if (width * height > kLargestPicturePixels) return DecodeOutcome::TooBig;
  return DecodeOutcome::Decoded;
}

// Decodes a JPEG, PNG, GIF (its first frame), WebP or BMP held in memory with the system's
// decoders. A picture larger than needed may come out smaller, but never with a side under
// `leastSide` unless the picture itself is smaller (a JPEG is decoded at the smallest DCT
// scale that keeps both sides at least `leastSide`). Sizes are checked from the header before
// anything is allocated.
DecodeOutcome DecodePicture(std::span<const uint8_t> bytes, uint32_t leastSide,
                            RgbPicture& picture);

// Sets up, once per process, what the decoders would otherwise set up on first use: a decoder
// worker calls it before it gives up opening files.
void PrepareDecoders();

}  // namespace quillane
