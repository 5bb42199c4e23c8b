#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace quillane {

struct PictureSides {
  uint32_t width = 0;
  uint32_t height = 0;
};

// The sides a picture's header declares (PNG: the IHDR chunk; GIF: the logical screen; JPEG:
// the frame header; WebP: the first chunk; BMP: the information header; HEIF: the primary
// item's spatial extents), read from the bytes
// alone: some system decoders (Wine's) take in every pixel as soon as the picture is opened,
// and the content check reserves memory for a decode before it starts. Nothing for other
// formats or a header cut short (a JPEG frame header beyond the bytes given, say).
std::optional<PictureSides> SidesFromPictureHeader(std::span<const uint8_t> bytes);

}  // namespace quillane
