#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quillane {

// How a picture's stored rows are turned to show it upright, by EXIF's orientation values and
// TIFF's names for them: where the stored first row and first column are in the shown picture.
enum class Orientation : uint8_t {
  TopLeft = 1,      // as stored
  TopRight = 2,     // mirrored left to right
  BottomRight = 3,  // turned half round
  BottomLeft = 4,   // mirrored top to bottom
  LeftTop = 5,      // rows become columns (transposed)
  RightTop = 6,     // turned a quarter clockwise to be shown
  RightBottom = 7,  // transposed the other way
  LeftBottom = 8,   // turned a quarter anticlockwise to be shown
};

// Decoded pixels: rows from the top, three bytes (R, G, B) per pixel, no padding.
struct RgbPicture {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgb;
  Orientation orientation = Orientation::TopLeft;  // how the rows are turned to be shown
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

// Where a decoder hands its pictures, a row at a time: a still picture once, an animation's
// frames one after the other. A picture that breaks off before End is not one.
class PictureReceiver {
 public:
  virtual ~PictureReceiver() = default;
  // A picture of `width` x `height` stored pixels begins; `orientation` says how its rows are
  // turned to show it. Its rows follow from the top.
  virtual void Begin(uint32_t width, uint32_t height, Orientation orientation) = 0;
  // The next stored row: `width` pixels of R, G, B.
  virtual void Row(const uint8_t* rgb) = 0;
  // The picture is whole; false when no more are wanted.
  virtual bool End(const FramePosition& position) = 0;
};

// Decodes a JPEG, PNG, GIF, WebP or BMP held in memory with the system's decoders, at full
// size, and hands it to `receiver`; an animation gives up to `frames` of its frames, spread
// over its length. Sizes are checked from the header before anything is allocated. Decoded
// when at least one picture was handed over.
DecodeOutcome DecodePicture(std::span<const uint8_t> bytes, int frames, PictureReceiver& receiver);

// The first picture whole, as stored (its orientation beside it), for callers that want its
// pixels rather than its rows.
DecodeOutcome DecodePicture(std::span<const uint8_t> bytes, RgbPicture& picture);

// Hands a whole picture to `receiver`, row by row.
bool HandOver(const RgbPicture& picture, const FramePosition& position, PictureReceiver& receiver);

// Sets up, once per process, what the decoders would otherwise set up on first use: a decoder
// worker calls it before it gives up opening files.
void PrepareDecoders();

}  // namespace quillane
