/*
 * Chains factory, stream and decoder over bytes in memory; each step runs only if the one before
 * succeeded, so the first failure is returned.
 */
#include "WicDecoder.h"

#include <objbase.h>

namespace quillane {

HRESULT OpenWicDecoder(std::span<const uint8_t> bytes, WicDecoder& opened) {
  // InitializeFromMemory takes its size as a DWORD, so the cast below would silently cut a longer
  // span.
  if (bytes.size() > MAXDWORD) return E_INVALIDARG;
  HRESULT result =
      CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                       IID_IWICImagingFactory, reinterpret_cast<void**>(&opened.factory));
  if (SUCCEEDED(result)) result = opened.factory->CreateStream(&opened.stream);
  // WIC reads the stream and never writes it.
  if (SUCCEEDED(result))
    result = opened.stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()),
                                                 static_cast<DWORD>(bytes.size()));
  if (SUCCEEDED(result))
    result = opened.factory->CreateDecoderFromStream(
        opened.stream.pointer, nullptr, WICDecodeMetadataCacheOnDemand, &opened.decoder);
  return result;
}

}  // namespace quillane
