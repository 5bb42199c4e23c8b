#include "PictureDecoding.h"

#include <libheif/heif.h>

#include "LibavSupport.h"
#include "PictureDecoders.h"
#include "PictureFormat.h"

namespace quillane {

// Each decoder hands its rows over as it makes them, but for BMP, which makes the whole
// picture first.
DecodeOutcome DecodePicture(std::span<const uint8_t> bytes, int frames, PictureReceiver& receiver) {
  RgbPicture picture;
  DecodeOutcome outcome = DecodeOutcome::Undecodable;
  switch (PictureFormatOf(bytes)) {
    case PictureFormat::Jpeg:
      return DecodeJpeg(bytes, receiver);
    case PictureFormat::Png:
      return DecodePng(bytes, receiver);
    case PictureFormat::Gif:
      return DecodeGif(bytes, frames, receiver);
    case PictureFormat::WebP:
      return DecodeWebp(bytes, frames, receiver);
    case PictureFormat::Bmp:
      outcome = DecodeBmp(bytes, picture);
      break;
    case PictureFormat::Heif:
      return DecodeHeif(bytes, receiver);
    case PictureFormat::None:
      break;
  }
  if (outcome == DecodeOutcome::Decoded) HandOver(picture, FramePosition{}, receiver);
  return outcome;
}

void PrepareDecoders() {
  SilenceLibavLogging();
  // libheif registers its codecs here rather than on the first file.
  heif_init(nullptr);
}

}  // namespace quillane
