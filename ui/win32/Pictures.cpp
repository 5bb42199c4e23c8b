/*
 * Turns a picture embedded in the program as a raw-data resource into a GDI bitmap or icon. Both
 * loaders share one decoder, which looks the resource up by a derived name and converts its first
 * frame to 32-bit pixels, and then copy those pixels into a DIB section. COM has to be initialised
 * on the calling thread beforehand. The caller owns the returned handle and has to destroy it.
 */
#include "Pictures.h"

#include <wincodec.h>

#include <cctype>
#include <cstring>
#include <cwctype>
#include <vector>

#include "NativeControl.h"
#include "windows/ComPointer.h"

namespace quillane {
namespace {

// Rows follow each other without padding, so bgra holds width * height * 4 bytes.
struct Pixels {
  UINT width = 0;
  UINT height = 0;
  std::vector<BYTE> bgra;  // top-down rows of 32-bit blue, green, red, alpha
};

// The name the build gave the resource: letters and digits upper-cased, anything else '_'.
std::wstring ResourceName(const std::string& resource) {
  // For example, 2x/go-on.png becomes _2X_GO_ON_PNG, with the extra underscore in front because
  // the name would start with a digit. Different inputs can meet in one name: a-b and a.b both
  // give A_B.
  std::wstring name;
  for (const char c : resource)
    name +=
        std::isalnum(static_cast<unsigned char>(c)) ? static_cast<wchar_t>(std::toupper(c)) : L'_';
  if (!name.empty() && std::iswdigit(name.front())) name.insert(name.begin(), L'_');
  return name;
}

bool Decode(const std::string& resource, Pixels& pixels) {
  const std::wstring name = ResourceName(resource);
  HRSRC found = FindResourceW(nullptr, name.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  HGLOBAL loaded = found == nullptr ? nullptr : LoadResource(nullptr, found);
  const void* bytes = loaded == nullptr ? nullptr : LockResource(loaded);
  // One test covers a failure in any of the three steps above. The bytes belong to the module and
  // stay readable while it is loaded, so there is nothing to release.
  if (bytes == nullptr) return false;

  ComPointer<IWICImagingFactory> factory;
  ComPointer<IWICStream> stream;
  ComPointer<IWICBitmapDecoder> decoder;
  ComPointer<IWICBitmapFrameDecode> frame;
  ComPointer<IWICFormatConverter> converter;
  // The chain stops at the first failure, so each call can rely on the objects made before it. The
  // stream reads the resource memory in place; the const is cast away only because the interface
  // takes a writable pointer.
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) ||
      FAILED(factory->CreateStream(&stream)) ||
      FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(bytes)),
                                          SizeofResource(nullptr, found))) ||
      FAILED(factory->CreateDecoderFromStream(stream.pointer, nullptr,
                                              WICDecodeMetadataCacheOnDemand, &decoder)) ||
      FAILED(decoder->GetFrame(0, &frame)) || FAILED(factory->CreateFormatConverter(&converter)) ||
      FAILED(converter->Initialize(frame.pointer, GUID_WICPixelFormat32bppBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0,
                                   WICBitmapPaletteTypeCustom)) ||
      FAILED(converter->GetSize(&pixels.width, &pixels.height)))
    return false;
  // Four bytes a pixel: a picture of 20 by 10 has a stride of 80 and a buffer of 800 bytes.
  const UINT stride = pixels.width * 4;
  pixels.bgra.resize(static_cast<size_t>(stride) * pixels.height);
  return SUCCEEDED(converter->CopyPixels(nullptr, stride, static_cast<UINT>(pixels.bgra.size()),
                                         pixels.bgra.data()));
}

// A top-down 32-bit DIB section holding `pixels`.
HBITMAP DibSection(const Pixels& pixels) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(pixels.width);
  // A negative height makes the first row the top one, as in Pixels; a positive one would turn the
  // picture upside down.
  info.bmiHeader.biHeight = -static_cast<LONG>(pixels.height);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // Rows of 32-bit pixels already end on the 4-byte boundary a DIB needs, so a single copy is
  // enough.
  if (bitmap != nullptr) std::memcpy(bits, pixels.bgra.data(), pixels.bgra.size());
  return bitmap;
}

}  // namespace

HBITMAP LoadPictureBitmap(const std::string& resource, TSize& size) {
  Pixels pixels;
  if (!Decode(resource, pixels)) return nullptr;
  // Written once decoding has succeeded, so a null result from a failed decode leaves the caller's
  // size untouched.
  size = {static_cast<int>(pixels.width), static_cast<int>(pixels.height)};
  return DibSection(pixels);
}

HICON LoadPictureIcon(const std::string& resource, int& size) {
  Pixels pixels;
  if (!Decode(resource, pixels)) return nullptr;
  HBITMAP colour = DibSection(pixels);
  // The alpha channel says what shows; the mask is only required to be there.
  HBITMAP mask =
      CreateBitmap(static_cast<int>(pixels.width), static_cast<int>(pixels.height), 1, 1, nullptr);
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON icon = colour == nullptr || mask == nullptr ? nullptr : CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps, so they are deleted whether or not an icon was made.
  if (colour != nullptr) DeleteObject(colour);
  if (mask != nullptr) DeleteObject(mask);
  size = static_cast<int>(pixels.width);
  return icon;
}

}  // namespace quillane
