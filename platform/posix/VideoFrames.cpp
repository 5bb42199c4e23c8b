#include "VideoFrames.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "LibavSupport.h"

namespace quillane {

namespace {

// How many packets are read after each seek before the frame there is given up: far more than
// a key frame and the audio between takes, and still a bound on a file that never yields one.
constexpr int kMostPacketsPerFrame = 2000;
// How far a stream whose seeks give no frame is read from its start instead: ten seconds at 25
// frames a second, never the whole of a long file.
constexpr int kMostFramesFromTheStart = 250;
constexpr int kReadBufferSize = 64 * 1024;
// The containers the content check reads; libav's other demuxers (playlists that open other
// files, raw streams, pictures) are refused.
constexpr const char* kContainers =
    "avi,mov,mp4,m4a,3gp,3g2,mj2,asf,mpeg,mpegts,rm,matroska,webm,flv";

// libav reads the file through these calls, never by name: a name is never taken for an
// address or a protocol, and a FIFO in a file's place cannot make the open wait.
struct FileReader {
  int fd = -1;
  int64_t size = 0;
  int64_t position = 0;
};

int ReadFile(void* opaque, uint8_t* buffer, int size) {
  auto& file = *static_cast<FileReader*>(opaque);
  for (;;) {
    const ssize_t count = pread(file.fd, buffer, size, file.position);
    if (count > 0) {
      file.position += count;
      return static_cast<int>(count);
    }
    if (count == 0) return AVERROR_EOF;
    if (errno != EINTR) return AVERROR(errno);
  }
}

int64_t SeekFile(void* opaque, int64_t offset, int whence) {
  auto& file = *static_cast<FileReader*>(opaque);
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
      return file.size;
    case SEEK_SET:
      break;
    case SEEK_CUR:
      offset += file.position;
      break;
    case SEEK_END:
      offset += file.size;
      break;
    default:
      return AVERROR(EINVAL);
  }
  if (offset < 0) return AVERROR(EINVAL);
  file.position = offset;
  return offset;
}

// An opened video file with libav's reading context over it.
class VideoInput {
 public:
  // Reads `file`, which stays open after.
  explicit VideoInput(const ReadableFile& file) {
    file_.fd = file.Descriptor();
    struct stat st {};
    if (file_.fd < 0 || fstat(file_.fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
    file_.size = st.st_size;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kReadBufferSize));
    if (buffer == nullptr) return;
    io_ = avio_alloc_context(buffer, kReadBufferSize, 0, &file_, ReadFile, nullptr, SeekFile);
    if (io_ == nullptr) {
      av_free(buffer);
      return;
    }
    format_ = avformat_alloc_context();
    if (format_ == nullptr) return;
    format_->pb = io_;
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kContainers, 0);
    // On failure the context is freed and the pointer cleared.
    avformat_open_input(&format_, nullptr, nullptr, &options);
    av_dict_free(&options);
    if (format_ != nullptr && avformat_find_stream_info(format_, nullptr) < 0) {
      avformat_close_input(&format_);
    }
  }
  ~VideoInput() {
    avformat_close_input(&format_);
    if (io_ != nullptr) av_freep(&io_->buffer);
    avio_context_free(&io_);
  }
  VideoInput(const VideoInput&) = delete;
  VideoInput& operator=(const VideoInput&) = delete;

  // Null when the file could not be opened as one of the containers read.
  AVFormatContext* format() const { return format_; }

 private:
  FileReader file_;
  AVIOContext* io_ = nullptr;
  AVFormatContext* format_ = nullptr;
};

// Reads on from the current position to the first frame the decoder gives; at the end of the
// file the decoder is drained of the frame it may still hold. With `fromKeyFrame` the stream's
// packets before its next key frame are passed over: a seek in a stream without an index (MPEG)
// may land between key frames, and the frames there would be made against pictures the decoder
// never had.
bool DecodeNextFrame(AVFormatContext* format, int stream, AVCodecContext* codec, AVPacket* packet,
                     AVFrame* frame, bool fromKeyFrame) {
  bool keySeen = !fromKeyFrame;
  for (int read = 0; read < kMostPacketsPerFrame; ++read) {
    if (av_read_frame(format, packet) < 0) {
      avcodec_send_packet(codec, nullptr);
      return avcodec_receive_frame(codec, frame) >= 0;
    }
    const bool ours = packet->stream_index == stream;
    keySeen = keySeen || (ours && (packet->flags & AV_PKT_FLAG_KEY) != 0);
    // A packet the decoder refuses is passed over; the next key frame may still decode.
    if (ours && keySeen) avcodec_send_packet(codec, packet);
    av_packet_unref(packet);
    if (ours && avcodec_receive_frame(codec, frame) >= 0) return true;
  }
  return false;
}

// The stream's length in its own time base, or 0 when the file does not say.
int64_t StreamDuration(const AVFormatContext* format, const AVStream* stream) {
  if (stream->duration > 0 && stream->duration != AV_NOPTS_VALUE) return stream->duration;
  if (format->duration > 0 && format->duration != AV_NOPTS_VALUE) {
    return av_rescale_q(format->duration, AVRational{1, AV_TIME_BASE}, stream->time_base);
  }
  return 0;
}

// Hands the decoded frames over: each once, as RGB, when its size is one a picture may have.
class FrameHandover {
 public:
  FrameHandover(const std::function<bool(const RgbPicture&, const FramePosition&)>& frame,
                const AVStream& stream)
      : frame_(frame), stream_(stream) {}

  // False once the receiver asked to stop.
  bool Take(const AVFrame& decoded) {
    // Key frames far apart bring several targets to the same frame; it is handed over once.
    const int64_t timestamp = decoded.best_effort_timestamp;
    if (timestamp != AV_NOPTS_VALUE && timestamp == lastTimestamp_) return true;
    lastTimestamp_ = timestamp;
    if (const DecodeOutcome size = PictureSizeOutcome(decoded.width, decoded.height);
        size != DecodeOutcome::Decoded) {
      if (outcome_ != DecodeOutcome::Decoded) outcome_ = size;
      return true;
    }
    if (!FrameToRgb(decoded, picture_)) return true;
    outcome_ = DecodeOutcome::Decoded;
    return frame_(picture_, PositionOf(timestamp));
  }

  DecodeOutcome outcome() const { return outcome_; }

 private:
  // Seconds from the stream's start, where the frame has a time.
  FramePosition PositionOf(int64_t timestamp) const {
    FramePosition position;
    if (timestamp == AV_NOPTS_VALUE) return position;
    const int64_t start = stream_.start_time != AV_NOPTS_VALUE ? stream_.start_time : 0;
    position.seconds =
        std::max(0.0, static_cast<double>(timestamp - start) * av_q2d(stream_.time_base));
    return position;
  }

  const std::function<bool(const RgbPicture&, const FramePosition&)>& frame_;
  const AVStream& stream_;
  DecodeOutcome outcome_ = DecodeOutcome::Undecodable;
  int64_t lastTimestamp_ = AV_NOPTS_VALUE;
  RgbPicture picture_;
};

// Where the frames are taken: the middles of `count` equal stretches of the stream.
struct Targets {
  int64_t start = 0;
  int64_t duration = 0;
  int count = 1;

  int64_t At(int i) const { return start + av_rescale(duration, 2 * i + 1, 2 * count); }
};

// For a stream whose seeks reach no key frame (an MPEG stream with one at its start only): read
// from the start, the first frame handed over and then the first one at or past each later
// target, as far as kMostFramesFromTheStart.
void ReadFromTheStart(AVFormatContext* format, int stream, AVCodecContext* codec, AVPacket* packet,
                      AVFrame* decoded, const Targets& targets, FrameHandover& handover) {
  if (av_seek_frame(format, stream, targets.start, AVSEEK_FLAG_BACKWARD) < 0) return;
  avcodec_flush_buffers(codec);
  int next = 0;
  for (int read = 0; read < kMostFramesFromTheStart && next < targets.count; ++read) {
    if (!DecodeNextFrame(format, stream, codec, packet, decoded, false)) return;
    // AV_NOPTS_VALUE is the least value: a frame without a time reaches no target.
    const int64_t timestamp = decoded->best_effort_timestamp;
    if (next > 0 && timestamp < targets.At(next)) continue;
    if (!handover.Take(*decoded)) return;
    // A frame past several targets stands for all of them.
    ++next;
    while (next < targets.count && timestamp >= targets.At(next)) ++next;
  }
}

}  // namespace

DecodeOutcome ReadVideoFrames(
    const ReadableFile& file, int count,
    const std::function<bool(const RgbPicture&, const FramePosition&)>& frame) {
  SilenceLibavLogging();
  if (count <= 0) return DecodeOutcome::Undecodable;
  VideoInput input(file);
  AVFormatContext* format = input.format();
  if (format == nullptr) return DecodeOutcome::Undecodable;
  const AVCodec* decoder = nullptr;
  const int streamIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (streamIndex < 0 || decoder == nullptr) return DecodeOutcome::Undecodable;
  const AVStream* stream = format->streams[streamIndex];
  const AVCodecParameters* parameters = stream->codecpar;
  if (parameters->width > 0 && parameters->height > 0) {
    if (const DecodeOutcome size = PictureSizeOutcome(parameters->width, parameters->height);
        size != DecodeOutcome::Decoded) {
      return size;
    }
  }

  CodecContextPointer codec(avcodec_alloc_context3(decoder));
  PacketPointer packet(av_packet_alloc());
  FramePointer decoded(av_frame_alloc());
  if (!codec || !packet || !decoded) return DecodeOutcome::Undecodable;
  if (avcodec_parameters_to_context(codec.get(), parameters) < 0) {
    return DecodeOutcome::Undecodable;
  }
  // The decoder refuses frames larger than a picture may be, before allocating them.
  codec->max_pixels = kLargestPicturePixels;
  codec->thread_count = 1;
  if (avcodec_open2(codec.get(), decoder, nullptr) < 0) return DecodeOutcome::Undecodable;

  Targets targets;
  targets.duration = StreamDuration(format, stream);
  targets.start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  // Without a length there is nowhere to aim: the first frame is all that is read.
  targets.count = targets.duration > 0 ? count : 1;
  FrameHandover handover(frame, *stream);
  for (int i = 0; i < targets.count; ++i) {
    // The seek lands on the key frame at or before the target, or where the decoder is told to
    // wait for the next one.
    const bool sought = targets.duration > 0 && av_seek_frame(format, streamIndex, targets.At(i),
                                                              AVSEEK_FLAG_BACKWARD) >= 0;
    if (sought) avcodec_flush_buffers(codec.get());
    if (!DecodeNextFrame(format, streamIndex, codec.get(), packet.get(), decoded.get(), sought)) {
      continue;
    }
    if (!handover.Take(*decoded)) return handover.outcome();
  }
  if (handover.outcome() == DecodeOutcome::Undecodable && targets.duration > 0) {
    ReadFromTheStart(format, streamIndex, codec.get(), packet.get(), decoded.get(), targets,
                     handover);
  }
  return handover.outcome();
}

}  // namespace quillane
