#pragma once

#include <cstdint>
#include <span>

#include "PictureDecoding.h"

namespace quillane {

// A GIF through WIC's GIF decoder, frame by frame, composited as on Linux: up to `frames`
// frames spread over the animation, on the logical screen. COM must be entered.
DecodeOutcome DecodeGifFrames(std::span<const uint8_t> bytes, int frames,
                              PictureReceiver& receiver);

}  // namespace quillane
