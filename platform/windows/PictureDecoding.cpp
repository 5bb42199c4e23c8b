#include "PictureDecoding.h"

#include <windows.h>
#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <vector>

#include "ComForThisCall.h"
#include "ComPointer.h"
#include "GifFrames.h"
#include "PictureFormat.h"
#include "PictureHeaderSides.h"
#include "WicSourceTransform.h"

namespace quillane {
namespace {

// Above this many pixels a picture is scaled down while it is decoded, so that a walking
// thread never holds a whole giant picture; below it lossless pictures come out exactly as
// stored, pixel for pixel the same as on Linux.
constexpr uint64_t kScaledAbovePixels = 4096 * 4096;

// JPEG decoders scale by 1/2, 1/4 or 1/8 at no cost while decoding.
constexpr UINT kLargestJpegDivisor = 8;
constexpr UINT kLargestScalerDivisor = 1u << 16;

// Pixels converted at a time on their way to R, G, B.
constexpr UINT kBandPixels = 1u << 16;

UINT DividedSide(UINT side, UINT divisor) { return (side + divisor - 1) / divisor; }

// The largest power of two up to `largest` by which both sides can be divided (rounding up)
// and stay at least `leastSide`.
UINT LargestDivisor(UINT width, UINT height, UINT leastSide, UINT largest) {
  const UINT least = std::max(leastSide, 1u);
  UINT divisor = 1;
  while (divisor * 2 <= largest && DividedSide(width, divisor * 2) >= least &&
         DividedSide(height, divisor * 2) >= least)
    divisor *= 2;
  return divisor;
}

// A JPEG scaled by its decoder (DCT scaling), as a bitmap in memory; left null where the
// decoder offers no scaling, the picture needs none, or the decoder's nearest size or pixel
// layout is not one taken here.
void ScaleJpeg(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame, UINT width, UINT height,
               UINT leastSide, ComPointer<IWICBitmap>& bitmap) {
  const UINT divisor = LargestDivisor(width, height, leastSide, kLargestJpegDivisor);
  ComPointer<WicBitmapSourceTransform> transform;
  if (divisor == 1 || FAILED(frame->QueryInterface(kIidWicBitmapSourceTransform,
                                                   reinterpret_cast<void**>(&transform))))
    return;
  UINT scaledWidth = DividedSide(width, divisor);
  UINT scaledHeight = DividedSide(height, divisor);
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  if (FAILED(transform->GetClosestSize(&scaledWidth, &scaledHeight)) ||
      FAILED(transform->GetClosestPixelFormat(&format)))
    return;
  const UINT least = std::min({leastSide, width, height});
  UINT bytesPerPixel = 0;
  if (format == GUID_WICPixelFormat24bppBGR)
    bytesPerPixel = 3;
  else if (format == GUID_WICPixelFormat8bppGray)
    bytesPerPixel = 1;
  if (bytesPerPixel == 0 || scaledWidth < least || scaledHeight < least || scaledWidth > width ||
      scaledHeight > height)
    return;
  const UINT stride = scaledWidth * bytesPerPixel;
  std::vector<BYTE> pixels(static_cast<size_t>(stride) * scaledHeight);
  if (SUCCEEDED(transform->CopyPixels(nullptr, scaledWidth, scaledHeight, &format,
                                      WICBitmapTransformRotate0, stride,
                                      static_cast<UINT>(pixels.size()), pixels.data())))
    factory->CreateBitmapFromMemory(scaledWidth, scaledHeight, format, stride,
                                    static_cast<UINT>(pixels.size()), pixels.data(), &bitmap);
}

DecodeOutcome Decode(std::span<const uint8_t> bytes, UINT leastSide, RgbPicture& picture) {
  // The formats read on every system, told apart the same way; nothing else reaches WIC.
  const PictureFormat format = PictureFormatOf(bytes);
  if (format == PictureFormat::None) return DecodeOutcome::Undecodable;
  if (const auto sides = SidesFromPictureHeader(bytes)) {
    const DecodeOutcome outcome = PictureSizeOutcome(sides->width, sides->height);
    if (outcome != DecodeOutcome::Decoded) return outcome;
  }

  ComPointer<IWICImagingFactory> factory;
  ComPointer<IWICStream> stream;
  ComPointer<IWICBitmapDecoder> decoder;
  ComPointer<IWICBitmapFrameDecode> frame;
  UINT width = 0;
  UINT height = 0;
  // WIC reads the stream and never writes it.
  if (bytes.size() > MAXDWORD ||
      FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) ||
      FAILED(factory->CreateStream(&stream)) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()),
                                          static_cast<DWORD>(bytes.size()))))
    return DecodeOutcome::Undecodable;
  const HRESULT opened = factory->CreateDecoderFromStream(stream.pointer, nullptr,
                                                          WICDecodeMetadataCacheOnDemand, &decoder);
  // WIC reads HEIC and AVIF only through the HEIF and AV1 extensions a system may lack (Wine
  // has neither; WINCODEC_ERR_COMPONENTNOTFOUND then): a HEIF file no decoder takes is one
  // this system cannot read, not a broken one.
  if (format == PictureFormat::Heif && FAILED(opened)) return DecodeOutcome::NoDecoder;
  if (FAILED(opened) || FAILED(decoder->GetFrame(0, &frame)) ||
      FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0)
    return DecodeOutcome::Undecodable;
  if (const DecodeOutcome outcome = PictureSizeOutcome(width, height);
      outcome != DecodeOutcome::Decoded)
    return outcome;

  IWICBitmapSource* source = frame.pointer;
  ComPointer<IWICBitmap> scaledJpeg;
  if (format == PictureFormat::Jpeg) {
    ScaleJpeg(factory.pointer, frame.pointer, width, height, leastSide, scaledJpeg);
    if (scaledJpeg.pointer != nullptr) source = scaledJpeg.pointer;
  }
  ComPointer<IWICBitmapScaler> scaler;
  if (source == frame.pointer && uint64_t{width} * height > kScaledAbovePixels) {
    const UINT divisor = LargestDivisor(width, height, leastSide, kLargestScalerDivisor);
    if (FAILED(factory->CreateBitmapScaler(&scaler)) ||
        FAILED(scaler->Initialize(source, DividedSide(width, divisor), DividedSide(height, divisor),
                                  WICBitmapInterpolationModeFant)))
      return DecodeOutcome::Undecodable;
    source = scaler.pointer;
  }

  // Blue, green, red, alpha: the one layout WIC's converters make from every source (Wine's make
  // no 24-bit layout from indexed or gray pixels). Taken a band of rows at a time and packed to
  // R, G, B; the alpha channel is dropped, never blended with a background.
  ComPointer<IWICFormatConverter> converter;
  if (FAILED(factory->CreateFormatConverter(&converter)) ||
      FAILED(converter->Initialize(source, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                   nullptr, 0.0, WICBitmapPaletteTypeCustom)) ||
      FAILED(converter->GetSize(&width, &height)))
    return DecodeOutcome::Undecodable;
  const UINT bandRows = std::max(1u, kBandPixels / width);
  std::vector<BYTE> band(size_t{width} * std::min(bandRows, height) * 4);
  picture.rgb.resize(size_t{width} * height * 3);
  uint8_t* out = picture.rgb.data();
  for (UINT top = 0; top < height; top += bandRows) {
    const WICRect rows{0, static_cast<INT>(top), static_cast<INT>(width),
                       static_cast<INT>(std::min(bandRows, height - top))};
    const size_t pixels = size_t{width} * rows.Height;
    if (FAILED(
            converter->CopyPixels(&rows, width * 4, static_cast<UINT>(pixels * 4), band.data()))) {
      picture.rgb.clear();
      return DecodeOutcome::Undecodable;
    }
    for (size_t pixel = 0; pixel < pixels; ++pixel, out += 3) {
      out[0] = band[pixel * 4 + 2];
      out[1] = band[pixel * 4 + 1];
      out[2] = band[pixel * 4];
    }
  }
  picture.width = width;
  picture.height = height;
  return DecodeOutcome::Decoded;
}

}  // namespace

DecodeOutcome DecodePicture(std::span<const uint8_t> bytes, int frames, PictureReceiver& receiver) {
  // Until the rows are handed over as they are made: the whole picture first.
  constexpr UINT kLeastSide = 224;
  const ComForThisCall com;
  if (PictureFormatOf(bytes) == PictureFormat::Gif) return DecodeGifFrames(bytes, frames, receiver);
  RgbPicture picture;
  const DecodeOutcome outcome = Decode(bytes, kLeastSide, picture);
  if (outcome == DecodeOutcome::Decoded) HandOver(picture, FramePosition{}, receiver);
  return outcome;
}

}  // namespace quillane
