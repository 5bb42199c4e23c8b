/*
 * Converts an NV12 frame to packed R, G, B in integer arithmetic, sizing the picture's buffer
 * first and then writing it front to back.
 */
#include "Nv12Pixels.h"

#include <algorithm>

namespace quillane {
namespace {

// Drops the 8 fraction bits and limits the result to a byte: luma 235 with neutral chroma gives
// 65390, which becomes 255.
uint8_t Clamped(int value) { return static_cast<uint8_t>(std::clamp(value >> 8, 0, 255)); }

}  // namespace

void RgbFromNv12(const uint8_t* luma, const uint8_t* chroma, size_t pitch, uint32_t width,
                 uint32_t height, RgbPicture& picture) {
  picture.width = width;
  picture.height = height;
  picture.rgb.resize(size_t{width} * height * 3);
  uint8_t* out = picture.rgb.data();
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* lumaRow = luma + pitch * y;
    const uint8_t* chromaRow = chroma + pitch * (y / 2);
    for (uint32_t x = 0; x < width; ++x, out += 3) {
      // Fixed point with 8 fraction bits: 298 = 255 / 219 * 256, and so on.
      const int c = 298 * (lumaRow[x] - 16) + 128;
      // Two neighbouring pixels share a chroma pair: x = 4 and x = 5 both read bytes 4 and 5.
      const int d = chromaRow[x / 2 * 2] - 128;
      const int e = chromaRow[x / 2 * 2 + 1] - 128;
      out[0] = Clamped(c + 409 * e);
      out[1] = Clamped(c - 100 * d - 208 * e);
      out[2] = Clamped(c + 516 * d);
    }
  }
}

}  // namespace quillane
