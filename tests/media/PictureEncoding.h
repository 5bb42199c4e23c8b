#pragma once

#include <cstdint>
#include <vector>

#include "PictureDecoding.h"

namespace quillane::test {

// Encoders for the decoding tests, on the same libraries the decoders use (BMP written by
// hand), so every fixture is made in the test from a known pattern.

// A pattern of 16 colours in 16x16 blocks: few enough colours for a palette, blocks large
// enough for JPEG to keep each block's colour near its middle.
RgbPicture BlockPattern(uint32_t width, uint32_t height);
// The same with every colour grey (R = G = B).
RgbPicture GreyBlockPattern(uint32_t width, uint32_t height);

enum class PngLayout { Rgb, RgbAlpha, Palette, Grey, Rgb16, RgbInterlaced };
// RgbAlpha gives each pixel an alpha of x % 256, which the decoder is to drop; Rgb16 stores
// each value v as the 16-bit v * 256 + 127, whose high byte is v; Grey takes the red value.
std::vector<uint8_t> EncodePng(const RgbPicture& picture, PngLayout layout);

std::vector<uint8_t> EncodeJpeg(const RgbPicture& picture, int quality = 95);

// A GIF of `frames` frames, the first one `picture` (at most 256 colours), the others filled
// with its first pixel's colour; `interlaced` stores rows interlaced.
std::vector<uint8_t> EncodeGif(const RgbPicture& picture, int frames = 1, bool interlaced = false);

std::vector<uint8_t> EncodeWebp(const RgbPicture& picture, bool lossless);

// A 24-bit bottom-up BMP with a 40-byte header.
std::vector<uint8_t> EncodeBmp(const RgbPicture& picture);

}  // namespace quillane::test
