/*
 * Turns a decoded libav frame into tightly packed 8-bit RGB and quiets libav's logging. FrameToRgb
 * builds a scaler for the frame, lets it fill a temporary frame whose rows may be padded, then
 * copies the rows out. The caller's picture is written only after the conversion has succeeded, so
 * a false return leaves it as it was.
 */
#include "LibavSupport.h"

extern "C" {
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <mutex>

namespace quillane {

namespace {

struct FreeScaler {
  void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

}  // namespace

void SilenceLibavLogging() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

bool FrameToRgb(const AVFrame& frame, RgbPicture& picture) {
  if (frame.width <= 0 || frame.height <= 0) return false;
  // Source and target sides are equal, so only the pixel format changes.
  std::unique_ptr<SwsContext, FreeScaler> scaler(sws_getContext(
      frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
      frame.height, AV_PIX_FMT_RGB24, SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
      nullptr, nullptr));
  if (!scaler) return false;
  // swscale writes into its own aligned rows; they are copied out without the padding.
  FramePointer rgb(av_frame_alloc());
  if (!rgb) return false;
  rgb->format = AV_PIX_FMT_RGB24;
  rgb->width = frame.width;
  rgb->height = frame.height;
  if (av_frame_get_buffer(rgb.get(), 0) < 0) return false;
  if (sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, rgb->data,
                rgb->linesize) != frame.height) {
    return false;
  }
  picture.width = frame.width;
  picture.height = frame.height;
  // Three bytes a pixel: a row 5 pixels wide takes 15 bytes here, while linesize[0] may be larger.
  const size_t stride = size_t{picture.width} * 3;
  picture.rgb.resize(stride * picture.height);
  for (uint32_t y = 0; y < picture.height; ++y) {
    std::memcpy(picture.rgb.data() + y * stride, rgb->data[0] + size_t{y} * rgb->linesize[0],
                stride);
  }
  return true;
}

}  // namespace quillane
