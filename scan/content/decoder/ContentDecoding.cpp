#include "ContentDecoding.h"

#include <vector>

#include "ContentInput.h"
#include "DecodeMessages.h"
#include "VideoFrames.h"

namespace quillane {
namespace {

constexpr size_t kReadChunk = size_t{1} << 20;

// The whole file from its start, up to one byte more than `limit` (which tells a file that is
// too big); false on a read error.
bool ReadWhole(ReadableFile& file, std::vector<uint8_t>& bytes, uint64_t limit) {
  bytes.clear();
  while (bytes.size() <= limit) {
    const size_t had = bytes.size();
    bytes.resize(had + kReadChunk);
    const long long count =
        file.ReadAt(had, reinterpret_cast<char*>(bytes.data() + had), kReadChunk);
    if (count < 0) return false;
    bytes.resize(had + static_cast<size_t>(count));
    if (count == 0) break;
  }
  return true;
}

// Makes the network's input of each picture a decoder hands over.
class InputMaker final : public PictureReceiver {
 public:
  explicit InputMaker(const ContentInputSink& input) : input_(input) {}

  void Begin(uint32_t width, uint32_t height, Orientation orientation) override {
    picture_ = RgbPicture{width, height, {}, orientation};
  }
  void Row(const uint8_t* rgb) override {
    picture_.rgb.insert(picture_.rgb.end(), rgb, rgb + size_t{picture_.width} * 3);
  }
  bool End(const FramePosition& position) override {
    PrepareContentInput(picture_, values_);
    return input_(values_, position);
  }

 private:
  const ContentInputSink& input_;
  RgbPicture picture_;
  std::vector<float> values_;
};

DecodeOutcome DecodePictureFile(ReadableFile& file, int frames, const ContentInputSink& input) {
  std::vector<uint8_t> bytes;
  if (!ReadWhole(file, bytes, kLargestPictureFile)) return DecodeOutcome::Unreadable;
  if (bytes.size() > kLargestPictureFile) return DecodeOutcome::TooBig;
  InputMaker maker(input);
  return DecodePicture(bytes, frames, maker);
}

}  // namespace

DecodeOutcome DecodeForContent(ReadableFile& file, ContentKind kind, int frames,
                               const ContentInputSink& input) {
  if (file.OpenError() != 0 || !file.IsRegularFile()) return DecodeOutcome::Unreadable;
  if (kind == ContentKind::Picture) return DecodePictureFile(file, frames, input);
  std::vector<float> values;
  return ReadVideoFrames(file, frames, [&](const RgbPicture& frame, const FramePosition& where) {
    PrepareContentInput(frame, values);
    return input(values, where);
  });
}

}  // namespace quillane
