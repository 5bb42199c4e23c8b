/*
 * Turns files into small square pictures, each in colour and as a blurred grey twin, on a worker
 * thread. Want replaces the queue, Run takes one request at a time, Make recognises the file by
 * its first bytes, decodes a frame, shrinks and veils it, and the result waits in made_ until
 * TakeResults collects it. The mutex guards the queue, the results, current_ and ending_;
 * dropCurrent_ is atomic because the decoder's callback reads it without the lock.
 */
#include "Thumbnails.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ContentInput.h"
#include "ContentKind.h"
#include "ReadableFile.h"

namespace quillane {
namespace {

// One pass of a box blur of `radius` along the rows or the columns: each value the mean of those
// within `radius` of it on its line, so that the edges weigh no more than the rest.
void BoxPass(std::vector<float>& values, int width, int height, int radius, bool rows) {
  const int lines = rows ? height : width;
  const int length = rows ? width : height;
  // The means are written over the values they come from, so each line is read from a copy.
  std::vector<float> line(static_cast<size_t>(length));
  for (int l = 0; l < lines; ++l) {
    const auto at = [&](int i) -> float& {
      return rows ? values[static_cast<size_t>(l) * width + i]
                  : values[static_cast<size_t>(i) * width + l];
    };
    for (int i = 0; i < length; ++i) line[static_cast<size_t>(i)] = at(i);
    float sum = 0;
    int count = 0;
    for (int i = 0; i <= std::min(radius, length - 1); ++i, ++count)
      sum += line[static_cast<size_t>(i)];
    for (int i = 0; i < length; ++i) {
      // The window slides with a running sum, and count shrinks at the ends. With length 5 and
      // radius 1, item 0 is the mean of items 0 and 1, item 1 that of items 0 to 2, and item 4
      // that of items 3 and 4.
      at(i) = sum / static_cast<float>(count);
      if (i + radius + 1 < length) {
        sum += line[static_cast<size_t>(i + radius + 1)];
        ++count;
      }
      if (i - radius >= 0) {
        sum -= line[static_cast<size_t>(i - radius)];
        --count;
      }
    }
  }
}

bool SameFrame(const FramePosition& a, const FramePosition& b) {
  // The index decides when both have one; otherwise times less than a millisecond apart match. A
  // position with only an index never matches one with only a time.
  if (a.index && b.index) return *a.index == *b.index;
  if (a.seconds && b.seconds) return std::abs(*a.seconds - *b.seconds) < 1e-3;
  return false;
}

}  // namespace

TPixels ThumbnailFromInput(std::span<const float> input, int side) {
  constexpr int kSource = static_cast<int>(kContentInputSide);
  TPixels thumbnail{side, side, std::vector<uint8_t>(static_cast<size_t>(side) * side * 3)};
  // Too little input gives a black square of the full size, not an empty one.
  if (input.size() < kContentInputValues) return thumbnail;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // The source rows and columns are split by integer division. With a source of 224 and a side
      // of 96, y = 1 would cover rows 2 and 3, as 224 / 96 = 2 and 448 / 96 = 4. The max keeps at
      // least one source pixel per thumbnail pixel, so the mean never divides by zero.
      const int top = y * kSource / side, bottom = std::max(top + 1, (y + 1) * kSource / side);
      const int left = x * kSource / side, right = std::max(left + 1, (x + 1) * kSource / side);
      for (int c = 0; c < 3; ++c) {
        float sum = 0;
        for (int sy = top; sy < bottom; ++sy)
          for (int sx = left; sx < right; ++sx)
            sum += input[(static_cast<size_t>(sy) * kSource + sx) * 3 + c];
        const float mean = sum / static_cast<float>((bottom - top) * (right - left));
        thumbnail.Rgb[(static_cast<size_t>(y) * side + x) * 3 + c] =
            static_cast<uint8_t>(std::lround(std::clamp(mean, 0.0f, 1.0f) * 255));
      }
    }
  return thumbnail;
}

TPixels Veiled(const TPixels& picture) {
  const int width = picture.Width, height = picture.Height;
  std::vector<float> grey(static_cast<size_t>(width) * height);
  for (size_t p = 0; p < grey.size(); ++p)
    grey[p] = 0.299f * picture.Rgb[p * 3] + 0.587f * picture.Rgb[p * 3 + 1] +
              0.114f * picture.Rgb[p * 3 + 2];
  // Three box passes each way come close to a Gaussian; a radius of an eighth of the side
  // leaves no shape to tell.
  const int radius = std::max(1, std::max(width, height) / 8);
  // A side of 96 gives a radius of 12, so each pass averages up to 25 pixels.
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(grey, width, height, radius, true);
    BoxPass(grey, width, height, radius, false);
  }
  TPixels veiled{width, height, std::vector<uint8_t>(picture.Rgb.size())};
  for (size_t p = 0; p < grey.size(); ++p) {
    const auto level = static_cast<uint8_t>(std::lround(std::clamp(grey[p], 0.0f, 255.0f)));
    veiled.Rgb[p * 3] = veiled.Rgb[p * 3 + 1] = veiled.Rgb[p * 3 + 2] = level;
  }
  return veiled;
}

// thread_ is the last member declared, so the queue, the mutex and the decoder exist before Run
// starts.
ThumbnailMaker::ThumbnailMaker(DecoderSettings settings)
    : decoder_(std::move(settings)), thread_([this] { Run(); }) {}

ThumbnailMaker::~ThumbnailMaker() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
    wanted_.clear();
  }
  // Run resets this flag when it takes a request, but takes none once ending_ is set, so the flag
  // stays up and join need not wait for a whole decode.
  dropCurrent_ = true;
  wake_.notify_all();
  thread_.join();
}

void ThumbnailMaker::Want(std::vector<Request> requests) {
  {
    std::lock_guard lock(mutex_);
    wanted_.clear();
    // The file under way is left out by its path alone, whichever frame is asked for.
    for (Request& request : requests)
      if (request.path != current_) wanted_.push_back(std::move(request));
  }
  wake_.notify_all();
}

void ThumbnailMaker::Cancel() {
  std::lock_guard lock(mutex_);
  wanted_.clear();
  made_.clear();
  dropCurrent_ = true;
}

std::vector<ThumbnailMaker::Result> ThumbnailMaker::TakeResults() {
  std::lock_guard lock(mutex_);
  return std::exchange(made_, {});
}

bool ThumbnailMaker::Busy() {
  std::lock_guard lock(mutex_);
  return !current_.empty() || !wanted_.empty() || !made_.empty();
}

void ThumbnailMaker::Run() {
  for (;;) {
    Request request;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return ending_ || !wanted_.empty(); });
      if (ending_) return;
      request = std::move(wanted_.front());
      wanted_.pop_front();
      current_ = request.path;
      dropCurrent_ = false;
    }
    // Decoding runs without the lock, so Want, Cancel and TakeResults do not wait for it.
    Result result = Make(request);
    std::lock_guard lock(mutex_);
    // Clearing current_ and storing the result under one lock leaves no moment in which Busy would
    // miss a finished thumbnail.
    current_.clear();
    if (!dropCurrent_) made_.push_back(std::move(result));
  }
}

ThumbnailMaker::Result ThumbnailMaker::Make(const Request& request) {
  Result result{request.path, false, {}, {}};
  const ReadableFile file(request.path);
  // Each early return still carries the path with picture false, so the caller learns that this
  // file has none.
  if (file.OpenError() != 0 || !file.IsRegularFile()) return result;
  std::vector<uint8_t> head(kContentSniffBytes);
  const long long read = file.ReadAt(0, reinterpret_cast<char*>(head.data()), head.size());
  head.resize(read > 0 ? static_cast<size_t>(read) : 0);
  const ContentKind kind = SniffContent(head);
  if (kind == ContentKind::None) return result;
  std::vector<float> chosen;
  bool exact = false;
  decoder_.Decode(
      file, kind, head,
      [&](const float* values, const FramePosition& at) {
        if (exact) return;
        exact = request.frame && SameFrame(at, *request.frame);
        // The first frame is a fallback until the wanted one comes; after an exact match later
        // frames are ignored. A frame received before a decode breaks off is still used.
        if (chosen.empty() || exact) chosen.assign(values, values + kContentInputValues);
      },
      [this] { return !dropCurrent_; });
  if (chosen.empty()) return result;
  result.picture = true;
  result.colour = ThumbnailFromInput(chosen, kThumbnailSide);
  result.veiled = Veiled(result.colour);
  return result;
}

}  // namespace quillane
