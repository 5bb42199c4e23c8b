/*
 * Turns one opened file into inputs for the network. A file that did not open or is not a regular
 * one is refused first. A picture is then read whole into memory and decoded from those bytes,
 * while for a video the file itself goes to the frame reader. Both ways end in a
 * ContentInputBuilder around the caller's sink.
 */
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
    // A read may bring fewer bytes than asked, so the buffer is trimmed to what came and the next
    // read starts there.
    bytes.resize(had + static_cast<size_t>(count));
    if (count == 0) break;
  }
  return true;
}

DecodeOutcome DecodePictureFile(ReadableFile& file, int frames, const ContentInputSink& input) {
  std::vector<uint8_t> bytes;
  if (!ReadWhole(file, bytes, kLargestPictureFile)) return DecodeOutcome::Unreadable;
  if (bytes.size() > kLargestPictureFile) return DecodeOutcome::TooBig;
  ContentInputBuilder builder(input);
  return DecodePicture(bytes, frames, builder);
}

}  // namespace

DecodeOutcome DecodeForContent(ReadableFile& file, ContentKind kind, int frames,
                               const ContentInputSink& input) {
  if (file.OpenError() != 0 || !file.IsRegularFile()) return DecodeOutcome::Unreadable;
  if (kind == ContentKind::Picture) return DecodePictureFile(file, frames, input);
  ContentInputBuilder builder(input);
  return ReadVideoFrames(file, frames, [&](const RgbPicture& frame, const FramePosition& where) {
    return HandOver(frame, where, builder);
  });
}

}  // namespace quillane
