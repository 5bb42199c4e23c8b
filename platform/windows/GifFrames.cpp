#include "GifFrames.h"

#include <windows.h>
#include <objbase.h>
#include <propidl.h>
#include <wincodec.h>

#include <algorithm>
#include <vector>

#include "AnimationCanvas.h"
#include "AnimationTimeline.h"
#include "ComPointer.h"
#include "PictureHeaderSides.h"
#include "WicDecoder.h"

namespace quillane {
namespace {

// A number from a frame's metadata, or `fallback` where the frame has none (a frame without a
// graphic control extension, say).
UINT MetadataNumber(IWICMetadataQueryReader* reader, const wchar_t* name, UINT fallback) {
  PROPVARIANT value;
  PropVariantInit(&value);
  UINT number = fallback;
  if (reader != nullptr && SUCCEEDED(reader->GetMetadataByName(name, &value))) {
    if (value.vt == VT_UI1) number = value.bVal;
    if (value.vt == VT_UI2) number = value.uiVal;
    if (value.vt == VT_BOOL) number = value.boolVal != VARIANT_FALSE ? 1 : 0;
  }
  PropVariantClear(&value);
  return number;
}

// What a frame's image descriptor and graphic control extension say.
struct FrameInfo {
  FrameArea area;
  uint32_t milliseconds = 0;
  FrameDisposal disposal = FrameDisposal::Keep;
  int transparent = -1;
};

bool ReadFrameInfo(IWICBitmapFrameDecode* frame, FrameInfo& info) {
  UINT width = 0;
  UINT height = 0;
  if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0) return false;
  ComPointer<IWICMetadataQueryReader> reader;
  frame->GetMetadataQueryReader(&reader);
  info.area = FrameArea{MetadataNumber(reader.pointer, L"/imgdesc/Left", 0),
                        MetadataNumber(reader.pointer, L"/imgdesc/Top", 0), width, height};
  info.milliseconds = MetadataNumber(reader.pointer, L"/grctlext/Delay", 0) * 10;
  // Disposal 0 (none given) and the undefined 4 to 7 keep the frame, as browsers do.
  const UINT disposal = MetadataNumber(reader.pointer, L"/grctlext/Disposal", 0);
  if (disposal == 2) info.disposal = FrameDisposal::Background;
  if (disposal == 3) info.disposal = FrameDisposal::Previous;
  if (MetadataNumber(reader.pointer, L"/grctlext/TransparencyFlag", 0) != 0)
    info.transparent =
        static_cast<int>(MetadataNumber(reader.pointer, L"/grctlext/TransparentColorIndex", 0));
  return true;
}

// The frame's palette indices, row by row, made R, G, B, A by its palette and drawn.
bool DrawFrame(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame, const FrameInfo& info,
               AnimationCanvas& canvas) {
  WICPixelFormatGUID format;
  ComPointer<IWICPalette> palette;
  UINT count = 0;
  if (FAILED(frame->GetPixelFormat(&format)) || format != GUID_WICPixelFormat8bppIndexed ||
      FAILED(factory->CreatePalette(&palette)) || FAILED(frame->CopyPalette(palette.pointer)) ||
      FAILED(palette->GetColorCount(&count)))
    return false;
  std::vector<WICColor> colours(count);
  if (FAILED(palette->GetColors(count, colours.data(), &count))) return false;
  canvas.BeginFrame(info.area, info.disposal);
  const uint32_t width = info.area.width;
  std::vector<BYTE> indices(width);
  std::vector<uint8_t> rgba(size_t{width} * 4);
  for (uint32_t y = 0; y < info.area.height; ++y) {
    const WICRect row{0, static_cast<INT>(y), static_cast<INT>(width), 1};
    if (FAILED(frame->CopyPixels(&row, width, width, indices.data()))) return false;
    for (uint32_t x = 0; x < width; ++x) {
      const UINT index = indices[x];
      // An index past the palette's end is black, as browsers show it.
      const WICColor colour = index < count ? colours[index] : 0;
      uint8_t* pixel = &rgba[size_t{x} * 4];
      pixel[0] = static_cast<uint8_t>(colour >> 16);
      pixel[1] = static_cast<uint8_t>(colour >> 8);
      pixel[2] = static_cast<uint8_t>(colour);
      pixel[3] = static_cast<int>(index) == info.transparent ? 0 : 255;
    }
    canvas.DrawRow(y, rgba.data());
  }
  return true;
}

}  // namespace

DecodeOutcome DecodeGifFrames(std::span<const uint8_t> bytes, int frames,
                              PictureReceiver& receiver) {
  // The canvas is the logical screen, as the size rules read it from the header.
  const std::optional<PictureSides> screen = SidesFromPictureHeader(bytes);
  if (!screen) return DecodeOutcome::Undecodable;
  if (const DecodeOutcome size = PictureSizeOutcome(screen->width, screen->height);
      size != DecodeOutcome::Decoded)
    return size;

  WicDecoder wic;
  UINT count = 0;
  if (FAILED(OpenWicDecoder(bytes, wic)) || FAILED(wic.decoder->GetFrameCount(&count)))
    return DecodeOutcome::Undecodable;

  // The frames' places and times first, as far as the bounds; then the frames drawn in order
  // up to the last one taken.
  std::vector<FrameInfo> infos;
  AnimationTimeline timeline;
  bool tooBig = false;
  for (UINT i = 0; i < count; ++i) {
    ComPointer<IWICBitmapFrameDecode> frame;
    FrameInfo info;
    if (FAILED(wic.decoder->GetFrame(i, &frame)) || !ReadFrameInfo(frame.pointer, info)) break;
    const uint64_t pixels = uint64_t{info.area.width} * info.area.height;
    tooBig = infos.empty() && pixels > kLargestPicturePixels;
    if (tooBig || pixels > kLargestPicturePixels || !timeline.Admits(pixels)) break;
    timeline.Add(info.milliseconds, pixels);
    infos.push_back(info);
  }
  if (tooBig) return DecodeOutcome::TooBig;

  AnimationCanvas canvas(screen->width, screen->height);
  bool handed = false;
  UINT next = 0;
  for (const AnimationTimeline::Pick& pick : timeline.Picks(frames)) {
    for (; next <= pick.index; ++next) {
      ComPointer<IWICBitmapFrameDecode> frame;
      if (FAILED(wic.decoder->GetFrame(next, &frame)) ||
          !DrawFrame(wic.factory.pointer, frame.pointer, infos[next], canvas))
        return handed ? DecodeOutcome::Decoded : DecodeOutcome::Undecodable;
    }
    handed = true;
    if (!canvas.HandOver(pick.position, receiver)) break;
  }
  return handed ? DecodeOutcome::Decoded : DecodeOutcome::Undecodable;
}

}  // namespace quillane
