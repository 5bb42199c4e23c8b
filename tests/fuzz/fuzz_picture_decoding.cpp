// DecodePicture, SniffContent and SidesFromPictureHeader on any bytes: none may crash, hang or
// leak, and every picture handed over keeps every promise of the interface: as many rows as it
// said, each of its width, no more pixels than allowed, no more pictures than asked for, and
// first bytes that the sniffing takes for a picture.

#include <algorithm>

#include "ContentKind.h"
#include "FuzzSupport.h"
#include "PictureDecoding.h"
#include "PictureFormat.h"
#include "PictureHeaderSides.h"

namespace {

using namespace quillane;

// Enough for an animation to give more than one frame, its canvas kept between them.
constexpr int kFrames = 2;

// A header may declare any size up to the limit with a few bytes, and a legal size costs its
// pixels in every frame's canvas: mutated headers would spend the run clearing memory. Those
// sizes are decoded by the media tests; here, only up to this, and past the limit (refused
// before anything is allocated).
constexpr uint64_t kMostFuzzedPixels = 4'000'000;

// Checks the pictures as they come; reads each row's first and last byte, so that
// AddressSanitizer sees a row shorter than its width.
class CheckedPictures final : public PictureReceiver {
 public:
  CheckedPictures(std::optional<PictureSides> sides, PictureFormat format)
      : sides_(sides), format_(format) {}

  void Begin(uint32_t width, uint32_t height, Orientation orientation) override {
    FUZZ_CHECK(width > 0 && height > 0);
    const auto turn = static_cast<int>(orientation);
    FUZZ_CHECK(turn >= 1 && turn <= 8);
    FUZZ_CHECK(uint64_t{width} * height <= kLargestPicturePixels);
    // A header that declares sides declares those of what is decoded, or more; a HEIF
    // picture's may be those before or after a quarter turn.
    if (sides_ && format_ == PictureFormat::Heif) {
      FUZZ_CHECK(std::max(sides_->width, sides_->height) >= std::max(width, height) &&
                 std::min(sides_->width, sides_->height) >= std::min(width, height));
    } else if (sides_) {
      FUZZ_CHECK(sides_->width >= width && sides_->height >= height);
    }
    width_ = width;
    height_ = height;
    rows_ = 0;
  }
  void Row(const uint8_t* rgb) override {
    FUZZ_CHECK(rows_ < height_);
    sum_ += rgb[0] + rgb[size_t{width_} * 3 - 1];
    ++rows_;
  }
  bool End(const FramePosition&) override {
    FUZZ_CHECK(rows_ == height_);
    ++pictures;
    return true;
  }

  int pictures = 0;

 private:
  std::optional<PictureSides> sides_;
  PictureFormat format_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t rows_ = 0;
  volatile unsigned sum_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const ContentKind kind = SniffContent(bytes.first(std::min(size, kContentSniffBytes)));
  const std::optional<PictureSides> sides = SidesFromPictureHeader(bytes);
  if (sides) {
    const uint64_t pixels = uint64_t{sides->width} * sides->height;
    if (pixels > kMostFuzzedPixels && pixels <= kLargestPicturePixels) return 0;
  }
  CheckedPictures pictures(sides, PictureFormatOf(bytes));
  const DecodeOutcome outcome = DecodePicture(bytes, kFrames, pictures);
  FUZZ_CHECK(pictures.pictures <= kFrames);
  FUZZ_CHECK((outcome == DecodeOutcome::Decoded) == (pictures.pictures > 0));
  if (outcome == DecodeOutcome::Decoded) FUZZ_CHECK(kind == ContentKind::Picture);
  return 0;
}
