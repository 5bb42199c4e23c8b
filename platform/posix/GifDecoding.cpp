#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "PictureDecoders.h"

namespace quillane {

namespace {

struct MemoryReader {
  std::span<const uint8_t> bytes;
  size_t position = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
  auto& reader = *static_cast<MemoryReader*>(gif->UserData);
  const size_t count =
      std::min(static_cast<size_t>(std::max(length, 0)), reader.bytes.size() - reader.position);
  std::memcpy(out, reader.bytes.data() + reader.position, count);
  reader.position += count;
  return static_cast<int>(count);
}

struct CloseGif {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

// Reads the first image's colour indices, row by row; interlaced images store every 8th row
// first, then the 4th, the 2nd and the rest. Rows are added as the first pass reaches them, so
// a file that breaks off early never costs the memory of the size its header claims.
bool ReadIndices(GifFileType* gif, uint32_t width, uint32_t height, std::vector<uint8_t>& out) {
  out.clear();
  const auto readRow = [&](uint32_t y) {
    const size_t end = (size_t{y} + 1) * width;
    if (out.size() < end) out.resize(end);
    return DGifGetLine(gif, out.data() + size_t{y} * width, static_cast<int>(width)) == GIF_OK;
  };
  if (!gif->Image.Interlace) {
    for (uint32_t y = 0; y < height; ++y) {
      if (!readRow(y)) return false;
    }
    return true;
  }
  constexpr uint32_t kStarts[] = {0, 4, 2, 1};
  constexpr uint32_t kSteps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (uint32_t y = kStarts[pass]; y < height; y += kSteps[pass]) {
      if (!readRow(y)) return false;
    }
  }
  return true;
}

// Skips an extension block and its sub-blocks (frame timing, comments, loop counts).
bool SkipExtension(GifFileType* gif) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
  while (block != nullptr) {
    if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
  }
  return true;
}

}  // namespace

// The first image's own pixels, not the logical screen around it: for the first frame the two
// are nearly always the same, the screen size in the file is often wrong, and the frame alone
// is what the picture shows. Transparent pixels keep their palette colour, as alpha is dropped
// in the other formats. Later frames are never read.
DecodeOutcome DecodeGif(std::span<const uint8_t> bytes, RgbPicture& picture) {
  MemoryReader reader{bytes};
  int error = 0;
  std::unique_ptr<GifFileType, CloseGif> gif(DGifOpen(&reader, ReadFromMemory, &error));
  if (!gif) return DecodeOutcome::Undecodable;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) != GIF_OK) return DecodeOutcome::Undecodable;
    if (record == EXTENSION_RECORD_TYPE) {
      if (!SkipExtension(gif.get())) return DecodeOutcome::Undecodable;
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) return DecodeOutcome::Undecodable;
    if (DGifGetImageDesc(gif.get()) != GIF_OK) return DecodeOutcome::Undecodable;
    break;
  }
  const GifImageDesc& image = gif->Image;
  if (image.Width <= 0 || image.Height <= 0) return DecodeOutcome::Undecodable;
  const uint32_t width = image.Width;
  const uint32_t height = image.Height;
  if (const DecodeOutcome size = PictureSizeOutcome(width, height);
      size != DecodeOutcome::Decoded) {
    return size;
  }
  const ColorMapObject* palette = image.ColorMap != nullptr ? image.ColorMap : gif->SColorMap;
  if (palette == nullptr || palette->Colors == nullptr) return DecodeOutcome::Undecodable;

  std::vector<uint8_t> indices;
  if (!ReadIndices(gif.get(), width, height, indices)) return DecodeOutcome::Undecodable;
  picture.width = width;
  picture.height = height;
  picture.rgb.resize(indices.size() * 3);
  uint8_t* out = picture.rgb.data();
  for (const uint8_t index : indices) {
    // An index past the palette's end is black, as browsers show it.
    if (index < palette->ColorCount) {
      const GifColorType& colour = palette->Colors[index];
      out[0] = colour.Red;
      out[1] = colour.Green;
      out[2] = colour.Blue;
    }
    out += 3;
  }
  return DecodeOutcome::Decoded;
}

}  // namespace quillane
