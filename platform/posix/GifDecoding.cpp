#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "AnimationCanvas.h"
#include "AnimationTimeline.h"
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

// The file read from its start, once for the timeline and once more for the pixels.
class GifReading {
 public:
  explicit GifReading(std::span<const uint8_t> bytes) : reader_{bytes} {
    int error = 0;
    gif_.reset(DGifOpen(&reader_, ReadFromMemory, &error));
  }
  GifFileType* get() const { return gif_.get(); }

 private:
  MemoryReader reader_;
  std::unique_ptr<GifFileType, CloseGif> gif_;
};

// A frame's graphic control extension, which comes before its image: how long it is shown,
// what becomes of it, and which palette index is see-through.
struct FrameControl {
  uint32_t milliseconds = 0;
  FrameDisposal disposal = FrameDisposal::Keep;
  int transparent = NO_TRANSPARENT_COLOR;
};

FrameControl ControlOf(const GraphicsControlBlock& block) {
  FrameControl control;
  control.milliseconds = static_cast<uint32_t>(std::max(block.DelayTime, 0)) * 10;
  // Disposal 0 (none given) and the undefined 4 to 7 keep the frame, as browsers do.
  if (block.DisposalMode == DISPOSE_BACKGROUND) control.disposal = FrameDisposal::Background;
  if (block.DisposalMode == DISPOSE_PREVIOUS) control.disposal = FrameDisposal::Previous;
  control.transparent = block.TransparentColor;
  return control;
}

// Reads an extension block and its sub-blocks, keeping what a graphic control block says.
bool ReadExtension(GifFileType* gif, FrameControl& control) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
  GraphicsControlBlock graphics;
  if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr &&
      DGifExtensionToGCB(block[0], block + 1, &graphics) == GIF_OK)
    control = ControlOf(graphics);
  while (block != nullptr) {
    if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
  }
  return true;
}

// giflib keeps a copy of every image descriptor it reads, for its whole-file reader; a file of
// many frames would pile them up. None is used here, so each is let go as soon as it is made.
void ForgetSavedImages(GifFileType* gif) {
  GifFreeSavedImages(gif);
  gif->ImageCount = 0;
}

// Goes through the file's images in order, handing each, its descriptor just read, to
// `image`, which must read or skip its data; stops where `image` returns false, at the end,
// or where the file breaks off.
void EachImage(GifFileType* gif,
               const std::function<bool(const GifImageDesc&, const FrameControl&)>& image) {
  FrameControl control;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &record) != GIF_OK) return;
    if (record == EXTENSION_RECORD_TYPE) {
      if (!ReadExtension(gif, control)) return;
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) != GIF_OK) return;
    ForgetSavedImages(gif);
    if (gif->Image.Width <= 0 || gif->Image.Height <= 0 || !image(gif->Image, control)) return;
    control = FrameControl{};
  }
}

uint64_t PixelsOf(const GifImageDesc& image) { return uint64_t(image.Width) * image.Height; }

// Passes over an image's compressed data without decoding it.
bool SkipImageData(GifFileType* gif) {
  int codeSize = 0;
  GifByteType* block = nullptr;
  if (DGifGetCode(gif, &codeSize, &block) != GIF_OK) return false;
  while (block != nullptr) {
    if (DGifGetCodeNext(gif, &block) != GIF_OK) return false;
  }
  return true;
}

// The frames whose data is whole, as far as the timeline's bounds; `tooBig` when the first
// frame alone is beyond the size rules.
AnimationTimeline ReadTimeline(GifFileType* gif, bool& tooBig) {
  AnimationTimeline timeline;
  EachImage(gif, [&](const GifImageDesc& image, const FrameControl& control) {
    const uint64_t pixels = PixelsOf(image);
    tooBig = pixels > kLargestPicturePixels;
    if (tooBig || !timeline.Admits(pixels) || !SkipImageData(gif)) return false;
    timeline.Add(control.milliseconds, pixels);
    return true;
  });
  if (timeline.FrameCount() > 0) tooBig = false;
  return timeline;
}

// Draws the image just described onto `canvas`, row by row; interlaced images store every 8th
// row first, then the 4th, the 2nd and the rest, each drawn where it belongs.
bool DrawImage(GifFileType* gif, const FrameControl& control, AnimationCanvas& canvas) {
  const GifImageDesc& image = gif->Image;
  const ColorMapObject* palette = image.ColorMap != nullptr ? image.ColorMap : gif->SColorMap;
  if (palette == nullptr || palette->Colors == nullptr) return false;
  canvas.BeginFrame(FrameArea{image.Left, image.Top, static_cast<uint32_t>(image.Width),
                              static_cast<uint32_t>(image.Height)},
                    control.disposal);
  const auto width = static_cast<uint32_t>(image.Width);
  const auto height = static_cast<uint32_t>(image.Height);
  std::vector<GifPixelType> indices(width);
  std::vector<uint8_t> rgba(size_t{width} * 4);
  const auto drawRow = [&](uint32_t y) {
    if (DGifGetLine(gif, indices.data(), image.Width) != GIF_OK) return false;
    for (uint32_t x = 0; x < width; ++x) {
      uint8_t* pixel = &rgba[size_t{x} * 4];
      const int index = indices[x];
      // An index past the palette's end is black, as browsers show it.
      const GifColorType colour =
          index < palette->ColorCount ? palette->Colors[index] : GifColorType{0, 0, 0};
      pixel[0] = colour.Red;
      pixel[1] = colour.Green;
      pixel[2] = colour.Blue;
      pixel[3] = index == control.transparent ? 0 : 255;
    }
    canvas.DrawRow(y, rgba.data());
    return true;
  };
  constexpr uint32_t kStarts[] = {0, 4, 2, 1};
  constexpr uint32_t kSteps[] = {8, 8, 4, 2};
  const int passes = image.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const uint32_t step = image.Interlace ? kSteps[pass] : 1;
    for (uint32_t y = image.Interlace ? kStarts[pass] : 0; y < height; y += step) {
      if (!drawRow(y)) return false;
    }
  }
  return true;
}

}  // namespace

// Frames are drawn on the logical screen the file declares, as browsers draw them, each at its
// place and clipped to the screen; the screen's sides are those the size rules and the memory
// set aside for the decode go by. The frames taken are spread over the animation by the delays
// of its graphic control extensions; one whose data breaks off ends it, the frames before it
// standing for the whole.
DecodeOutcome DecodeGif(std::span<const uint8_t> bytes, int frames, PictureReceiver& receiver) {
  const GifReading timing(bytes);
  if (timing.get() == nullptr) return DecodeOutcome::Undecodable;
  const auto width = static_cast<uint32_t>(std::max(timing.get()->SWidth, 0));
  const auto height = static_cast<uint32_t>(std::max(timing.get()->SHeight, 0));
  if (const DecodeOutcome size = PictureSizeOutcome(width, height);
      size != DecodeOutcome::Decoded) {
    return size;
  }
  bool tooBig = false;
  const std::vector<AnimationTimeline::Pick> picks =
      ReadTimeline(timing.get(), tooBig).Picks(frames);
  if (tooBig) return DecodeOutcome::TooBig;

  const GifReading drawing(bytes);
  if (drawing.get() == nullptr || picks.empty()) return DecodeOutcome::Undecodable;
  AnimationCanvas canvas(width, height);
  auto next = picks.begin();
  uint32_t index = 0;
  bool handed = false;
  EachImage(drawing.get(), [&](const GifImageDesc&, const FrameControl& control) {
    if (!DrawImage(drawing.get(), control, canvas)) return false;
    if (index++ != next->index) return true;
    handed = true;
    return canvas.HandOver(next->position, receiver) && ++next != picks.end();
  });
  return handed ? DecodeOutcome::Decoded : DecodeOutcome::Undecodable;
}

}  // namespace quillane
