#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ContentKind.h"
#include "ContentVerdict.h"
#include "ReadableFile.h"
#include "WorkerProcess.h"

namespace quillane {

// Where the decoder worker is and how long it may take over one file.
struct DecoderSettings {
  std::string workerPath;
  std::chrono::milliseconds pictureTime{10'000};
  std::chrono::milliseconds videoTime{30'000};
  int frames = kDefaultContentFrames;  // of a video or an animation, spread over its length
};

// What a decoder hands over: the network's input and where its frame was.
using ContentInputReceiver = std::function<void(const float*, const FramePosition&)>;

// <the executable's folder>/quillane-decoder, where the packages and the build put it.
std::string DefaultDecoderWorkerPath();

// One thread's way to the decoders: a worker process of its own, started when first needed,
// kept from file to file and replaced when it ends. The worker decodes; this side hands it the
// open file, bounds its time and memory, and takes the network's inputs it makes.
class ContentDecoder {
 public:
  explicit ContentDecoder(DecoderSettings settings) : settings_(std::move(settings)) {}

  // Decodes `file` (`head`: its first bytes, from which a picture's declared sides are read)
  // and hands each picture's or frame's network input to `input` as it comes. The status of
  // the file (Checked once an input was handed over), or none when `keepWaiting`, asked about
  // every 50 ms, said to stop first.
  std::optional<ContentStatus> Decode(const ReadableFile& file, ContentKind kind,
                                      std::span<const uint8_t> head,
                                      const ContentInputReceiver& input,
                                      const std::function<bool()>& keepWaiting);

 private:
  // Starts the worker and waits until it is ready.
  enum class Start { Ready, Failed, Stopped };
  Start StartWorker(const std::function<bool()>& keepWaiting);
  std::optional<ContentStatus> Run(const ReadableFile& file, ContentKind kind,
                                   const ContentInputReceiver& input,
                                   const std::function<bool()>& keepWaiting);

  const DecoderSettings settings_;
  WorkerProcess worker_;
  std::vector<uint8_t> message_;
  std::vector<float> values_;
  FramePosition position_;
};

}  // namespace quillane
