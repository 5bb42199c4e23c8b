#pragma once

#include <cstddef>
#include <cstdint>

#include "PictureDecoding.h"

namespace quillane {

// NV12 frame pixels (a plane of luma, then one of interleaved blue and red difference samples
// for each 2 x 2 pixels, `pitch` bytes from one row to the next in both) as R, G, B, by the
// ITU-R BT.601 equations on studio-range samples, as Linux's decoding (libswscale) takes them.
void RgbFromNv12(const uint8_t* luma, const uint8_t* chroma, size_t pitch, uint32_t width,
                 uint32_t height, RgbPicture& picture);

}  // namespace quillane
