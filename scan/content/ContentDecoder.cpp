#include "ContentDecoder.h"

#include "DecodeMemory.h"
#include "DecodeMessages.h"
#include "ExecutablePath.h"
#include "PictureHeaderSides.h"

namespace quillane {
namespace {

// What a decode may take beyond its pixels: the decoder's own tables and buffers.
constexpr uint64_t kDecoderOverhead = uint64_t{48} << 20;
// Bytes per declared pixel, with room for the worst of the decoders: a progressive JPEG keeps
// two bytes for each of three components beside the decoded rows.
constexpr uint64_t kBytesPerPixel = 10;
// A picture whose header cannot be read here, and a video, whose decoders keep several frames.
constexpr uint64_t kUndeclaredPicture = uint64_t{256} << 20;
constexpr uint64_t kVideoMemory = uint64_t{512} << 20;
// A worker that is not ready by then will not be.
constexpr auto kLongestStart = std::chrono::seconds(10);

uint64_t MemoryFor(ContentKind kind, uint64_t fileSize, std::span<const uint8_t> head) {
  if (kind == ContentKind::Video) return kVideoMemory;
  const std::optional<PictureSides> sides = SidesFromPictureHeader(head);
  const uint64_t pixels = sides ? uint64_t{sides->width} * sides->height : 0;
  const uint64_t decoding = sides ? pixels * kBytesPerPixel : kUndeclaredPicture;
  return fileSize + kDecoderOverhead + decoding;
}

ContentStatus StatusOf(DecodeOutcome outcome) {
  switch (outcome) {
    case DecodeOutcome::Decoded:
      return ContentStatus::Checked;
    case DecodeOutcome::TooSmall:
      return ContentStatus::TooSmall;
    case DecodeOutcome::TooBig:
      return ContentStatus::TooBig;
    case DecodeOutcome::NoDecoder:
      return ContentStatus::NoDecoder;
    case DecodeOutcome::Unreadable:
      return ContentStatus::Unreadable;
    case DecodeOutcome::Undecodable:
      break;
  }
  return ContentStatus::Undecodable;
}

}  // namespace

std::string DefaultDecoderWorkerPath() {
#ifdef _WIN32
  return BesideExecutable({"quillane-decoder.exe"});
#else
  return BesideExecutable({"quillane-decoder"});
#endif
}

std::optional<ContentStatus> ContentDecoder::Decode(const ReadableFile& file, ContentKind kind,
                                                    std::span<const uint8_t> head,
                                                    const ContentInputReceiver& input,
                                                    const std::function<bool()>& keepWaiting) {
  const uint64_t fileSize = file.Size();
  if (kind == ContentKind::Picture) {
    if (fileSize > kLargestPictureFile) return ContentStatus::TooBig;
    // The size rules apply to what the header declares, before any worker is asked.
    if (const std::optional<PictureSides> sides = SidesFromPictureHeader(head)) {
      const DecodeOutcome size = PictureSizeOutcome(sides->width, sides->height);
      if (size != DecodeOutcome::Decoded) return StatusOf(size);
    }
  }
  const uint64_t memory = MemoryFor(kind, fileSize, head);
  DecodeMemory& shared = DecodeMemory::Shared();
  switch (shared.Reserve(memory, keepWaiting)) {
    case DecodeMemory::Grant::TooBig:
      return ContentStatus::TooBig;
    case DecodeMemory::Grant::Stopped:
      return std::nullopt;
    case DecodeMemory::Grant::Granted:
      break;
  }
  const DecodeMemoryReservation reserved(shared, memory);
  if (!worker_.Running()) {
    switch (StartWorker(keepWaiting)) {
      case Start::Failed:
        return ContentStatus::DecoderFailed;
      case Start::Stopped:
        return std::nullopt;
      case Start::Ready:
        break;
    }
  }
  worker_.LimitGrowth(memory);
  return Run(file, kind, input, keepWaiting);
}

ContentDecoder::Start ContentDecoder::StartWorker(const std::function<bool()>& keepWaiting) {
  std::string error;
  if (!worker_.Start(settings_.workerPath, error)) return Start::Failed;
  // Its memory is measured once it has loaded what it decodes with.
  const auto deadline = std::chrono::steady_clock::now() + kLongestStart;
  switch (worker_.Receive(message_, deadline, keepWaiting)) {
    case WorkerWait::Message:
      if (decode_message::IsReady(message_)) return Start::Ready;
      worker_.Kill();
      return Start::Failed;
    case WorkerWait::Stopped:
      return Start::Stopped;
    case WorkerWait::TimedOut:
    case WorkerWait::Ended:
      break;
  }
  return Start::Failed;
}

std::optional<ContentStatus> ContentDecoder::Run(const ReadableFile& file, ContentKind kind,
                                                 const ContentInputReceiver& input,
                                                 const std::function<bool()>& keepWaiting) {
  if (!worker_.Send(decode_message::MakeRequest({kind, settings_.frames}), file))
    return ContentStatus::DecoderFailed;
  const auto deadline = std::chrono::steady_clock::now() +
                        (kind == ContentKind::Video ? settings_.videoTime : settings_.pictureTime);
  bool gaveInput = false;
  for (;;) {
    switch (worker_.Receive(message_, deadline, keepWaiting)) {
      case WorkerWait::Message:
        break;
      case WorkerWait::Stopped:
        return std::nullopt;
      case WorkerWait::TimedOut:
        // A video is judged by the frames it gave before it stalled.
        return gaveInput ? ContentStatus::Checked : ContentStatus::TimedOut;
      case WorkerWait::Ended:
        // A stop may have ended it first (a signal to the whole group, say).
        if (!keepWaiting()) return std::nullopt;
        return gaveInput ? ContentStatus::Checked : ContentStatus::DecoderFailed;
    }
    if (decode_message::ReadInput(message_, values_, position_)) {
      input(values_.data(), position_);
      gaveInput = true;
      continue;
    }
    const std::optional<DecodeOutcome> outcome = decode_message::ReadFinished(message_);
    if (!outcome) {  // not what a worker says: it is not trusted with another file
      worker_.Kill();
      return ContentStatus::DecoderFailed;
    }
    // A video with frames is judged by those it gave, even when a later seek failed.
    return gaveInput ? ContentStatus::Checked
                     : StatusOf(*outcome == DecodeOutcome::Decoded ? DecodeOutcome::Undecodable
                                                                   : *outcome);
  }
}

}  // namespace quillane
