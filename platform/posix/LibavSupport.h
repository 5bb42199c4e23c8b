#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <memory>

#include "PictureDecoding.h"

namespace quillane {

struct FreeCodecContext {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FreePacket {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FreeFrame {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using CodecContextPointer = std::unique_ptr<AVCodecContext, FreeCodecContext>;
using PacketPointer = std::unique_ptr<AVPacket, FreePacket>;
using FramePointer = std::unique_ptr<AVFrame, FreeFrame>;

// Turns libav's messages off, for the whole process, the first time it is called: broken files
// are expected here, and their complaints would land on the terminal tool's standard error.
void SilenceLibavLogging();

// A decoded frame as RGB, whatever its pixel format; alpha is dropped, not blended. False when
// the format cannot be converted.
bool FrameToRgb(const AVFrame& frame, RgbPicture& picture);

}  // namespace quillane
