#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "ContentDecoder.h"
#include "ThumbnailGrid.h"

namespace quillane {

// The side of the square the review window shows each picture in.
inline constexpr int kThumbnailSide = 96;

// A thumbnail of `side` pixels from the network's input of a picture: kContentInputSide square,
// RGB from 0 to 1, row by row. Each pixel the average of those it covers.
TPixels ThumbnailFromInput(std::span<const float> input, int side);

// What the reviewer sees until choosing to see more: grey, and blurred until only light and
// dark patches are left.
TPixels Veiled(const TPixels& picture);

// Makes thumbnails on a thread of its own, with the content check's decoders in their worker
// process, so that the window never waits and no picture is decoded in the window's process.
class ThumbnailMaker {
 public:
  struct Request {
    std::string path;  // the system's bytes
    // For a video or an animation, the frame wanted; else the first the decoder gives.
    std::optional<FramePosition> frame;
  };
  struct Result {
    std::string path;
    bool picture = false;  // false: neither a picture nor a video, or it could not be decoded
    TPixels colour;
    TPixels veiled;
  };

  explicit ThumbnailMaker(DecoderSettings settings);
  ~ThumbnailMaker();
  ThumbnailMaker(const ThumbnailMaker&) = delete;
  ThumbnailMaker& operator=(const ThumbnailMaker&) = delete;

  // The files wanted now, in the order given, in place of those wanted before; one under way
  // is finished.
  void Want(std::vector<Request> requests);
  // Drops what is wanted and ends the decode under way.
  void Cancel();
  // The thumbnails made since the last call.
  std::vector<Result> TakeResults();
  // Whether anything is wanted, under way or made and not taken.
  bool Busy();

 private:
  void Run();
  Result Make(const Request& request);

  ContentDecoder decoder_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Request> wanted_;
  std::vector<Result> made_;
  std::string current_;  // under way; empty for none
  bool ending_ = false;
  std::atomic<bool> dropCurrent_{false};
  std::thread thread_;
};

}  // namespace quillane
