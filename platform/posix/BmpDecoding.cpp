extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstring>

#include "LibavSupport.h"
#include "PictureDecoders.h"
#include "PictureFormat.h"

namespace quillane {

// libavcodec's BMP decoder, which the video path links anyway: it knows the many bit depths,
// bit fields and run-length forms. The whole file is one packet.
DecodeOutcome DecodeBmp(std::span<const uint8_t> bytes, RgbPicture& picture) {
  const std::optional<BmpHeader> header = ReadBmpHeader(bytes);
  if (!header) return DecodeOutcome::Undecodable;
  if (const DecodeOutcome size = PictureSizeOutcome(header->width, header->height);
      size != DecodeOutcome::Decoded) {
    return size;
  }
  SilenceLibavLogging();
  const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_BMP);
  if (decoder == nullptr) return DecodeOutcome::Undecodable;
  CodecContextPointer codec(avcodec_alloc_context3(decoder));
  PacketPointer packet(av_packet_alloc());
  FramePointer frame(av_frame_alloc());
  if (!codec || !packet || !frame || bytes.size() > INT32_MAX) return DecodeOutcome::Undecodable;
  codec->max_pixels = kLargestPicturePixels;
  codec->thread_count = 1;
  if (avcodec_open2(codec.get(), decoder, nullptr) < 0) return DecodeOutcome::Undecodable;
  // av_new_packet adds the zeroed padding the decoders may read past the end.
  if (av_new_packet(packet.get(), static_cast<int>(bytes.size())) < 0) {
    return DecodeOutcome::Undecodable;
  }
  std::memcpy(packet->data, bytes.data(), bytes.size());
  if (avcodec_send_packet(codec.get(), packet.get()) < 0 ||
      avcodec_receive_frame(codec.get(), frame.get()) < 0) {
    return DecodeOutcome::Undecodable;
  }
  return FrameToRgb(*frame, picture) ? DecodeOutcome::Decoded : DecodeOutcome::Undecodable;
}

}  // namespace quillane
