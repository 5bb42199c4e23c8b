#include "PictureDecoding.h"

#include "LibavSupport.h"
#include "PictureDecoders.h"
#include "PictureFormat.h"

namespace quillane {

// JPEG and PNG hand their rows over as they decode them; the others make the whole picture
// first.
DecodeOutcome DecodePicture(std::span<const uint8_t> bytes, int /*frames*/,
                            PictureReceiver& receiver) {
  RgbPicture picture;
  DecodeOutcome outcome = DecodeOutcome::Undecodable;
  switch (PictureFormatOf(bytes)) {
    case PictureFormat::Jpeg:
      return DecodeJpeg(bytes, receiver);
    case PictureFormat::Png:
      return DecodePng(bytes, receiver);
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
  if (outcome == DecodeOutcome::Decoded) HandOver(picture, FramePosition{}, receiver);
  return outcome;
}

void PrepareDecoders() { SilenceLibavLogging(); }

}  // namespace quillane
