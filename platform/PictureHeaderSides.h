#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace quillane {

struct PictureSides {
  uint32_t width = 0;
  uint32_t height = 0;
};

// The sides a PNG's or GIF's header gives (PNG: the IHDR chunk; GIF: the logical screen),
// read from the bytes alone: some system decoders (Wine's) take in every pixel as soon as the
// picture is opened, before its size can be asked. Nothing for other formats or a header cut
// short.
std::optional<PictureSides> SidesFromPictureHeader(std::span<const uint8_t> bytes);

}  // namespace quillane
