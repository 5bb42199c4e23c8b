#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "AnimationTimeline.h"
#include "PictureDecoders.h"

namespace quillane {

namespace {

struct DeleteAnimDecoder {
  void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// Every frame rebuilds the whole canvas (libwebp copies it before it blends the frame in), so a
// frame costs the canvas's pixels whatever its own size.
AnimationTimeline ReadTimeline(const WebPDemuxer* demuxer, uint64_t canvasPixels) {
  AnimationTimeline timeline;
  WebPIterator frame;
  for (int number = 1; timeline.Admits(canvasPixels) && WebPDemuxGetFrame(demuxer, number, &frame);
       ++number) {
    timeline.Add(static_cast<uint32_t>(std::max(frame.duration, 0)), canvasPixels);
    WebPDemuxReleaseIterator(&frame);
  }
  return timeline;
}

// Hands over a canvas of R, G, B each multiplied by alpha: the frame laid over black, as a GIF's
// transparent pixels are.
bool HandOverCanvas(const uint8_t* rgba, uint32_t width, uint32_t height,
                    const FramePosition& position, PictureReceiver& receiver) {
  receiver.Begin(width, height, Orientation::TopLeft);
  std::vector<uint8_t> row(size_t{width} * 3);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x, rgba += 4) std::copy(rgba, rgba + 3, &row[size_t{x} * 3]);
    receiver.Row(row.data());
  }
  return receiver.End(position);
}

}  // namespace

// libwebp's animation decoder builds each frame's canvas as a browser does, blending and
// disposing frames; it needs the whole container, so a file cut short is not decoded at all.
// Its background colour is left aside, as browsers leave it.
DecodeOutcome DecodeWebpAnimation(std::span<const uint8_t> bytes, uint32_t width, uint32_t height,
                                  int frames, PictureReceiver& receiver) {
  if (const DecodeOutcome size = PictureSizeOutcome(width, height);
      size != DecodeOutcome::Decoded) {
    return size;
  }
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return DecodeOutcome::Undecodable;
  options.color_mode = MODE_rgbA;
  options.use_threads = 0;
  const WebPData data{bytes.data(), bytes.size()};
  const std::unique_ptr<WebPAnimDecoder, DeleteAnimDecoder> decoder(
      WebPAnimDecoderNew(&data, &options));
  WebPAnimInfo info;
  if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info) || info.canvas_width != width ||
      info.canvas_height != height)
    return DecodeOutcome::Undecodable;
  const std::vector<AnimationTimeline::Pick> picks =
      ReadTimeline(WebPAnimDecoderGetDemuxer(decoder.get()), uint64_t{width} * height)
          .Picks(frames);
  bool handed = false;
  uint32_t index = 0;
  for (const AnimationTimeline::Pick& pick : picks) {
    uint8_t* canvas = nullptr;
    int timestamp = 0;
    for (; index <= pick.index; ++index) {
      if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp)) {
        return handed ? DecodeOutcome::Decoded : DecodeOutcome::Undecodable;
      }
    }
    handed = true;
    if (!HandOverCanvas(canvas, width, height, pick.position, receiver)) break;
  }
  return handed ? DecodeOutcome::Decoded : DecodeOutcome::Undecodable;
}

}  // namespace quillane
