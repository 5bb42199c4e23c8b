#include <algorithm>

#include "PictureDecoding.h"

namespace quillane {
namespace {

// Keeps the first picture whole.
class FirstPicture final : public PictureReceiver {
 public:
  explicit FirstPicture(RgbPicture& picture) : picture_(picture) {}

  void Begin(uint32_t width, uint32_t height, Orientation orientation) override {
    picture_ = RgbPicture{width, height, {}, orientation};
    // Rows are added as they come, so a picture that breaks off early never costs the memory
    // of the size its header claims.
    picture_.rgb.reserve(std::min<size_t>(size_t{width} * height * 3, size_t{1} << 20));
  }
  void Row(const uint8_t* rgb) override {
    picture_.rgb.insert(picture_.rgb.end(), rgb, rgb + size_t{picture_.width} * 3);
  }
  bool End(const FramePosition&) override { return false; }

 private:
  RgbPicture& picture_;
};

}  // namespace

DecodeOutcome DecodePicture(std::span<const uint8_t> bytes, RgbPicture& picture) {
  FirstPicture first(picture);
  const DecodeOutcome outcome = DecodePicture(bytes, 1, first);
  if (outcome != DecodeOutcome::Decoded) picture = RgbPicture{};
  return outcome;
}

}  // namespace quillane
