/*
 * Writes a video file whose plain colour changes each second, through libavcodec and libavformat.
 * Each frame is painted in RGB, converted to YUV 4:2:0, encoded, and its packets are written to
 * the container. The order of the setup matters: encoder options come before opening it, its
 * parameters reach the stream after that, and the file header goes out before the first packet. At
 * the end the encoder is drained before the trailer is written.
 */
#include "VideoEncoding.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <stdexcept>

namespace quillane::test {

namespace {

constexpr int kFramesPerSecond = 10;

// libav calls report failure as a negative number; zero and above pass.
void Check(int result, const char* what) {
  if (result < 0) throw std::runtime_error(std::string("libav could not ") + what);
}

// Sends one frame (or the end, for null) and writes every packet the encoder gives back.
void Encode(AVCodecContext* codec, AVFrame* frame, AVFormatContext* output, AVStream* stream) {
  Check(avcodec_send_frame(codec, frame), "encode");
  AVPacket* packet = av_packet_alloc();
  // A negative result here is the normal end: the encoder wants another frame, or has been
  // drained.
  while (avcodec_receive_packet(codec, packet) >= 0) {
    // Writing the header may have changed the stream's time base. At 1/90000, frame 3 of a 1/10
    // clock becomes 27000.
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    // This takes over the packet's data and leaves it blank, ready for the next receive.
    Check(av_interleaved_write_frame(output, packet), "write a packet");
  }
  av_packet_free(&packet);
}

}  // namespace

void ColourOfSecond(int second, uint8_t rgb[3]) {
  static constexpr uint8_t kColours[][3] = {{220, 30, 30},  {30, 200, 30},   {30, 30, 220},
                                            {230, 230, 40}, {240, 240, 240}, {40, 200, 210}};
  // The colours repeat after six seconds, so second 6 looks like second 0. `second` must not be
  // negative.
  const auto& colour = kColours[second % 6];
  for (int c = 0; c < 3; ++c) rgb[c] = colour[c];
}

void WriteTestVideo(const std::string& path, const char* container, int width, int height,
                    int seconds, int keyFrameSeconds) {
  AVFormatContext* output = nullptr;
  Check(avformat_alloc_output_context2(&output, nullptr, container, path.c_str()), "mux");
  const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (encoder == nullptr) throw std::runtime_error("no MPEG-4 encoder");
  AVStream* stream = avformat_new_stream(output, nullptr);
  AVCodecContext* codec = avcodec_alloc_context3(encoder);
  codec->width = width;
  codec->height = height;
  codec->pix_fmt = AV_PIX_FMT_YUV420P;
  codec->time_base = {1, kFramesPerSecond};
  codec->framerate = {kFramesPerSecond, 1};
  // Counted in frames: a key frame every 5 seconds at 10 frames a second is a group of 50.
  codec->gop_size = kFramesPerSecond * keyFrameSeconds;
  // Key frames where the GOP says only: each second's new colour would start one of its own.
  Check(av_opt_set_int(codec->priv_data, "sc_threshold", 1000000000, 0), "set the scene cuts");
  // Without B-frames, packets leave the encoder in display order.
  codec->max_b_frames = 0;
  codec->bit_rate = 400000;
  // Containers such as MP4 keep the codec's headers in their own header, not in the stream, and
  // the encoder must know before it is opened.
  if (output->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  Check(avcodec_open2(codec, encoder, nullptr), "open the encoder");
  Check(avcodec_parameters_from_context(stream->codecpar, codec), "set the stream");
  stream->time_base = codec->time_base;
  Check(avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE), "create the file");
  Check(avformat_write_header(output, nullptr), "write the header");

  AVFrame* frame = av_frame_alloc();
  frame->format = codec->pix_fmt;
  frame->width = width;
  frame->height = height;
  Check(av_frame_get_buffer(frame, 0), "allocate a frame");
  AVFrame* rgb = av_frame_alloc();
  rgb->format = AV_PIX_FMT_RGB24;
  rgb->width = width;
  rgb->height = height;
  Check(av_frame_get_buffer(rgb, 0), "allocate a frame");
  SwsContext* scaler = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height,
                                      AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  for (int i = 0; i < seconds * kFramesPerSecond; ++i) {
    uint8_t colour[3];
    ColourOfSecond(i / kFramesPerSecond, colour);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // linesize may exceed width * 3, as rows are padded for alignment.
        for (int c = 0; c < 3; ++c) rgb->data[0][y * rgb->linesize[0] + x * 3 + c] = colour[c];
      }
    }
    // The encoder may still hold a reference to the last frame's buffer; this gives the frame a
    // new one in that case.
    Check(av_frame_make_writable(frame), "write a frame");
    sws_scale(scaler, rgb->data, rgb->linesize, 0, height, frame->data, frame->linesize);
    frame->pts = i;
    Encode(codec, frame, output, stream);
  }
  // A null frame makes the encoder give up the packets it still holds.
  Encode(codec, nullptr, output, stream);
  Check(av_write_trailer(output), "write the trailer");
  sws_freeContext(scaler);
  av_frame_free(&rgb);
  av_frame_free(&frame);
  avcodec_free_context(&codec);
  avio_closep(&output->pb);
  avformat_free_context(output);
}

}  // namespace quillane::test
