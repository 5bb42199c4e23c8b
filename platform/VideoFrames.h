#pragma once

#include <functional>

#include "PictureDecoding.h"
#include "ReadableFile.h"

namespace quillane {

// Decodes, from the open `file`, up to `count` frames spread over the video's length, seeking to
// key frames (never decoding the whole file), and hands each to `frame`, which returns false to
// stop early, with the frame's time from the video's start. Decoded when at least one frame was
// handed over; the frame sizes follow the picture rules (TooSmall, TooBig).
DecodeOutcome ReadVideoFrames(
    const ReadableFile& file, int count,
    const std::function<bool(const RgbPicture&, const FramePosition&)>& frame);

}  // namespace quillane
