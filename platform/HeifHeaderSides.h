#pragma once

#include <optional>
#include <span>

#include "PictureHeaderSides.h"

namespace quillane {

// The sides of a HEIF file's primary picture, from the image-spatial-extents property the
// item-property boxes give it. Those are the coded sides, before any quarter turn, as a camera
// writes them; libheif 1.15 writes them already turned. Either way the count of pixels and the
// shorter side, which the size rules and the memory reservation go by, are right. Only boxes
// wholly within `bytes` are read; nothing when the metadata lies beyond them or is not well
// formed.
std::optional<PictureSides> HeifSides(std::span<const uint8_t> bytes);

}  // namespace quillane
