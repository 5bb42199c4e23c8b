#pragma once

#include <optional>
#include <span>

#include "PictureHeaderSides.h"

namespace quillane {

// The sides of a HEIF file's primary picture, from the image-spatial-extents property the
// item-property boxes give it: the sides as stored, before any turn (a turn keeps the count
// of pixels and the shorter side). Only boxes wholly within `bytes` are read; nothing when the
// metadata lies beyond them or is not well formed.
std::optional<PictureSides> HeifSides(std::span<const uint8_t> bytes);

}  // namespace quillane
