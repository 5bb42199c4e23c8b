#include "PictureDecoding.h"

#include <windows.h>
#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <vector>

#include "ComForThisCall.h"
#include "ComPointer.h"
#include "ExifOrientation.h"
#include "GifFrames.h"
#include "PictureFormat.h"
#include "PictureHeaderSides.h"
#include "WicDecoder.h"

namespace quillane {
namespace {

// Pixels converted at a time on their way to R, G, B.
constexpr UINT kBandPixels = 1u << 16;

// How the picture is turned to be shown: a JPEG's Exif says, read from the bytes themselves
// (the same reading on every system, whatever metadata readers this one has).
Orientation OrientationOf(std::span<const uint8_t> bytes, PictureFormat format) {
  return format == PictureFormat::Jpeg ? OrientationFromExif(ExifOfJpeg(bytes))
                                       : Orientation::TopLeft;
}

DecodeOutcome Decode(std::span<const uint8_t> bytes, PictureReceiver& receiver) {
  // The formats read on every system, told apart the same way; nothing else reaches WIC.
  const PictureFormat format = PictureFormatOf(bytes);
  if (format == PictureFormat::None) return DecodeOutcome::Undecodable;
  if (const auto sides = SidesFromPictureHeader(bytes)) {
    const DecodeOutcome outcome = PictureSizeOutcome(sides->width, sides->height);
    if (outcome != DecodeOutcome::Decoded) return outcome;
  }

  WicDecoder wic;
  ComPointer<IWICBitmapFrameDecode> frame;
  UINT width = 0;
  UINT height = 0;
  const HRESULT opened = OpenWicDecoder(bytes, wic);
  // WIC reads WebP, HEIC and AVIF only through extensions a system may lack (Wine has none of
  // them): a file no decoder takes is then one this system cannot read, not a broken one. A
  // HEIF file any decoder refused is counted so too, as the extensions fail in several ways.
  if (opened == WINCODEC_ERR_COMPONENTNOTFOUND || (format == PictureFormat::Heif && FAILED(opened)))
    return DecodeOutcome::NoDecoder;
  if (FAILED(opened) || FAILED(wic.decoder->GetFrame(0, &frame)) ||
      FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0)
    return DecodeOutcome::Undecodable;
  if (const DecodeOutcome outcome = PictureSizeOutcome(width, height);
      outcome != DecodeOutcome::Decoded)
    return outcome;

  // Every picture at its full size, as the decoder makes it: no scaling in the decoder or
  // after it, so that the network sees the pixels it sees on Linux. Blue, green, red, alpha:
  // the one layout WIC's converters make from every source (Wine's make no 24-bit layout from
  // indexed or gray pixels). Taken a band of rows at a time and handed over as R, G, B rows;
  // the alpha channel is dropped, never blended with a background.
  ComPointer<IWICFormatConverter> converter;
  if (FAILED(wic.factory->CreateFormatConverter(&converter)) ||
      FAILED(converter->Initialize(frame.pointer, GUID_WICPixelFormat32bppBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)))
    return DecodeOutcome::Undecodable;
  const UINT bandRows = std::max(1u, kBandPixels / width);
  std::vector<BYTE> band(size_t{width} * std::min(bandRows, height) * 4);
  std::vector<uint8_t> row(size_t{width} * 3);
  receiver.Begin(width, height, OrientationOf(bytes, format));
  for (UINT top = 0; top < height; top += bandRows) {
    const WICRect rows{0, static_cast<INT>(top), static_cast<INT>(width),
                       static_cast<INT>(std::min(bandRows, height - top))};
    if (FAILED(converter->CopyPixels(
            &rows, width * 4, static_cast<UINT>(size_t{width} * rows.Height * 4), band.data())))
      return DecodeOutcome::Undecodable;  // broken off: no End for the rows handed so far
    const BYTE* pixel = band.data();
    for (INT y = 0; y < rows.Height; ++y) {
      for (uint8_t* out = row.data(); out != row.data() + row.size(); out += 3, pixel += 4) {
        out[0] = pixel[2];
        out[1] = pixel[1];
        out[2] = pixel[0];
      }
      receiver.Row(row.data());
    }
  }
  receiver.End(FramePosition{});
  return DecodeOutcome::Decoded;
}

}  // namespace

DecodeOutcome DecodePicture(std::span<const uint8_t> bytes, int frames, PictureReceiver& receiver) {
  const ComForThisCall com;
  if (PictureFormatOf(bytes) == PictureFormat::Gif) return DecodeGifFrames(bytes, frames, receiver);
  return Decode(bytes, receiver);
}

}  // namespace quillane
