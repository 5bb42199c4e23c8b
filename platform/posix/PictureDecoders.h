#pragma once

#include <cstdint>
#include <span>

#include "PictureDecoding.h"

// One decoder per format, each under DecodePicture's promises; DecodePicture picks one from
// the first bytes.
namespace quillane {

DecodeOutcome DecodeJpeg(std::span<const uint8_t> bytes, RgbPicture& picture);
DecodeOutcome DecodePng(std::span<const uint8_t> bytes, RgbPicture& picture);
DecodeOutcome DecodeGif(std::span<const uint8_t> bytes, RgbPicture& picture);
DecodeOutcome DecodeWebp(std::span<const uint8_t> bytes, RgbPicture& picture);
DecodeOutcome DecodeBmp(std::span<const uint8_t> bytes, RgbPicture& picture);
// HEIC and AVIF: the primary image, its rows handed straight over.
DecodeOutcome DecodeHeif(std::span<const uint8_t> bytes, PictureReceiver& receiver);

}  // namespace quillane
