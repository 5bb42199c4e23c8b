#pragma once

#include <windows.h>
#include <wincodec.h>

#include <cstdint>
#include <span>

#include "ComPointer.h"

namespace quillane {

// A WIC decoder reading a picture held in memory, with the factory that made it (its users make
// converters and palettes with it) and the stream it reads, which must live as long.
struct WicDecoder {
  ComPointer<IWICImagingFactory> factory;
  ComPointer<IWICStream> stream;
  ComPointer<IWICBitmapDecoder> decoder;
};

// Opens `bytes` with whichever of the system's decoders takes them; the HRESULT of the
// attempt (WINCODEC_ERR_COMPONENTNOTFOUND: no decoder takes them). COM must be entered, and
// `bytes` outlive the decoder.
HRESULT OpenWicDecoder(std::span<const uint8_t> bytes, WicDecoder& opened);

}  // namespace quillane
