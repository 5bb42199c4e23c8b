#include <webp/decode.h>

#include <memory>

#include "PictureDecoders.h"

namespace quillane {

namespace {

struct FreeWebp {
  void operator()(uint8_t* pixels) const { WebPFree(pixels); }
};

}  // namespace

// Still pictures, lossy or lossless. An animated WebP is refused by the plain decoder and so
// counts as undecodable; its frames would need libwebpdemux.
DecodeOutcome DecodeWebp(std::span<const uint8_t> bytes, RgbPicture& picture) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) {
    return DecodeOutcome::Undecodable;
  }
  if (const DecodeOutcome size = PictureSizeOutcome(features.width, features.height);
      size != DecodeOutcome::Decoded) {
    return size;
  }
  // Into libwebp's own buffer, whose pages are taken only as rows are decoded: a header that
  // promises a large picture in a short file costs no memory of that size. RGB output leaves
  // any alpha out, unblended, as for the other formats.
  int width = 0;
  int height = 0;
  const std::unique_ptr<uint8_t, FreeWebp> rgb(
      WebPDecodeRGB(bytes.data(), bytes.size(), &width, &height));
  if (!rgb) return DecodeOutcome::Undecodable;
  picture.width = static_cast<uint32_t>(width);
  picture.height = static_cast<uint32_t>(height);
  picture.rgb.assign(rgb.get(), rgb.get() + size_t{picture.width} * picture.height * 3);
  return DecodeOutcome::Decoded;
}

}  // namespace quillane
