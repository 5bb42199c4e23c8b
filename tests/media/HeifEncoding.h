#pragma once

#include <cstdint>
#include <vector>

#include "PictureDecoding.h"

namespace quillane::test {

enum class HeifCodec { Hevc, Av1 };

// Whether this libheif can write pictures of `codec` (the x265 and AOM encoders are optional).
bool CanEncodeHeif(HeifCodec codec);

// A HEIF file (HEIC or AVIF) holding `picture`, stored as given, with irot/imir boxes that say
// it is shown as `orientation` turns it (the EXIF orientation values).
std::vector<uint8_t> EncodeHeif(const RgbPicture& picture, HeifCodec codec, int quality = 90,
                                Orientation orientation = Orientation::TopLeft);

// `heif`, made by EncodeHeif, with its one spatial-extents property rewritten to declare
// `width` x `height`.
std::vector<uint8_t> WithDeclaredSides(std::vector<uint8_t> heif, uint32_t width, uint32_t height);

}  // namespace quillane::test
