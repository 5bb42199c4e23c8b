#pragma once

#include <cstdint>
#include <span>

#include "PictureDecoding.h"

// One decoder per format, each under DecodePicture's promises; DecodePicture picks one from
// the first bytes. Those that take a receiver hand their rows over as they decode them.
namespace quillane {

DecodeOutcome DecodeJpeg(std::span<const uint8_t> bytes, PictureReceiver& receiver);
DecodeOutcome DecodePng(std::span<const uint8_t> bytes, PictureReceiver& receiver);
DecodeOutcome DecodeGif(std::span<const uint8_t> bytes, RgbPicture& picture);
DecodeOutcome DecodeWebp(std::span<const uint8_t> bytes, RgbPicture& picture);
DecodeOutcome DecodeBmp(std::span<const uint8_t> bytes, RgbPicture& picture);

}  // namespace quillane
