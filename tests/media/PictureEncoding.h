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

// A picture whose every pixel differs from its neighbours in a way that depends on where it is
// (smooth gradients crossed by fine lines): what a JPEG decoder's transform and chroma
// upsampling change visibly, unlike flat blocks.
RgbPicture DetailPattern(uint32_t width, uint32_t height);

enum class ChromaSampling { Half, Full };  // 4:2:0 or 4:4:4

struct JpegOptions {
  int quality = 95;
  ChromaSampling chroma = ChromaSampling::Half;
  bool progressive = false;
  int restartRows = 0;  // a restart marker after every so many rows of blocks; 0 for none
  std::vector<uint8_t> app1 = {};  // written as an APP1 segment when not empty
};

std::vector<uint8_t> EncodeJpeg(const RgbPicture& picture, const JpegOptions& options = {});

// An APP1 segment's data holding an Exif block whose first directory has one entry, the
// Orientation tag with `value`, in big-endian (MM) or little-endian (II) byte order.
std::vector<uint8_t> ExifApp1WithOrientation(uint16_t value, bool bigEndian = false);

// The picture as libjpeg decodes it with nothing asked but RGB: the reference the program's
// own decoding is held to.
RgbPicture DecodeJpegPlainly(const std::vector<uint8_t>& jpeg);

// A GIF of `frames` frames, the first one `picture` (at most 256 colours), the others filled
// with its first pixel's colour; `interlaced` stores rows interlaced.
std::vector<uint8_t> EncodeGif(const RgbPicture& picture, int frames = 1, bool interlaced = false);

std::vector<uint8_t> EncodeWebp(const RgbPicture& picture, bool lossless);

// A 24-bit bottom-up BMP with a 40-byte header.
std::vector<uint8_t> EncodeBmp(const RgbPicture& picture);

}  // namespace quillane::test
