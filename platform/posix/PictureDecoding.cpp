#include "PictureDecoding.h"

#include "LibavSupport.h"
#include "PictureDecoders.h"
#include "PictureFormat.h"

namespace quillane {

DecodeOutcome DecodePicture(std::span<const uint8_t> bytes, uint32_t leastSide,
                            RgbPicture& picture) {
  picture = RgbPicture{};
  DecodeOutcome outcome = DecodeOutcome::Undecodable;
  switch (PictureFormatOf(bytes)) {
    case PictureFormat::Jpeg:
      outcome = DecodeJpeg(bytes, leastSide, picture);
      break;
    case PictureFormat::Png:
      outcome = DecodePng(bytes, picture);
      break;
    case PictureFormat::Gif:
      outcome = DecodeGif(bytes, picture);
      break;
    case PictureFormat::WebP:
      outcome = DecodeWebp(bytes, picture);
      break;
    case PictureFormat::Bmp:
      outcome = DecodeBmp(bytes, picture);
      break;
    case PictureFormat::None:
      break;
  }
  // A failed decoder may leave rows behind; the caller gets an empty picture.
  if (outcome != DecodeOutcome::Decoded) picture = RgbPicture{};
  return outcome;
}

void PrepareDecoders() { SilenceLibavLogging(); }

}  // namespace quillane
