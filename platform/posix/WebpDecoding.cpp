#include <webp/decode.h>

#include "PictureDecoders.h"

namespace quillane {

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
  picture.width = features.width;
  picture.height = features.height;
  const size_t stride = size_t{picture.width} * 3;
  picture.rgb.resize(stride * picture.height);
  // RGB output leaves any alpha out, unblended, as for the other formats.
  if (WebPDecodeRGBInto(bytes.data(), bytes.size(), picture.rgb.data(), picture.rgb.size(),
                        static_cast<int>(stride)) == nullptr) {
    return DecodeOutcome::Undecodable;
  }
  return DecodeOutcome::Decoded;
}

}  // namespace quillane
