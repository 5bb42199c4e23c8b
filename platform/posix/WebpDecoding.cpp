#include <webp/decode.h>

#include <memory>

#include "PictureDecoders.h"

namespace quillane {

namespace {

struct FreeWebp {
  void operator()(uint8_t* pixels) const { WebPFree(pixels); }
};

}  // namespace

// Still pictures, lossy or lossless; an animation goes to its own decoder.
DecodeOutcome DecodeWebp(std::span<const uint8_t> bytes, int frames, PictureReceiver& receiver) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) {
    return DecodeOutcome::Undecodable;
  }
  if (features.has_animation) {
    return DecodeWebpAnimation(bytes, features.width, features.height, frames, receiver);
  }
  if (const DecodeOutcome size = PictureSizeOutcome(features.width, features.height);
      size != DecodeOutcome::Decoded) {
    return size;
  }
  // Into libwebp's own buffer, whose pages are taken only as rows are decoded: a header that
  // promises a large picture in a short file costs no memory of that size. RGB output leaves
  // any alpha out, unblended, as for the other still formats.
  int width = 0;
  int height = 0;
  const std::unique_ptr<uint8_t, FreeWebp> rgb(
      WebPDecodeRGB(bytes.data(), bytes.size(), &width, &height));
  if (!rgb) return DecodeOutcome::Undecodable;
  receiver.Begin(static_cast<uint32_t>(width), static_cast<uint32_t>(height), Orientation::TopLeft);
  for (int y = 0; y < height; ++y) receiver.Row(rgb.get() + size_t(y) * width * 3);
  receiver.End(FramePosition{});
  return DecodeOutcome::Decoded;
}

}  // namespace quillane
