#pragma once

#include <cstdint>
#include <span>

#include "PictureDecoding.h"

// One decoder per format, each under DecodePicture's promises; DecodePicture picks one from
// the first bytes. Those that take a receiver hand their rows over as they decode them.
namespace quillane {

DecodeOutcome DecodeJpeg(std::span<const uint8_t> bytes, PictureReceiver& receiver);
DecodeOutcome DecodePng(std::span<const uint8_t> bytes, PictureReceiver& receiver);
DecodeOutcome DecodeGif(std::span<const uint8_t> bytes, int frames, PictureReceiver& receiver);
DecodeOutcome DecodeWebp(std::span<const uint8_t> bytes, int frames, PictureReceiver& receiver);
// An animated WebP whose header declares a canvas of `width` x `height`.
DecodeOutcome DecodeWebpAnimation(std::span<const uint8_t> bytes, uint32_t width, uint32_t height,
                                  int frames, PictureReceiver& receiver);
DecodeOutcome DecodeBmp(std::span<const uint8_t> bytes, RgbPicture& picture);
// HEIC and AVIF: the primary image, its rows handed straight over.
DecodeOutcome DecodeHeif(std::span<const uint8_t> bytes, PictureReceiver& receiver);

}  // namespace quillane
