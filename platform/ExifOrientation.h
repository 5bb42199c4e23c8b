#pragma once

#include <cstdint>
#include <span>

#include "PictureDecoding.h"

namespace quillane {

// The orientation an Exif block (a TIFF header and its first directory) gives its picture: the
// Orientation tag (274) of the first directory, in either byte order. Upright (TopLeft) when the
// block has no such tag, holds a value outside 1..8, or points outside itself: every offset and
// count is checked against the block before anything is read.
Orientation OrientationFromExif(std::span<const uint8_t> tiff);

// The Exif block inside an APP1 segment's data ("Exif", two zero bytes, then the block); empty
// when the segment holds something else (XMP, say).
std::span<const uint8_t> ExifOfApp1(std::span<const uint8_t> app1);

// The Exif block of a JPEG held in memory: its first APP1 segment that holds one, among the
// segments before the first scan. Empty when there is none or the segments run past the bytes.
std::span<const uint8_t> ExifOfJpeg(std::span<const uint8_t> jpeg);

}  // namespace quillane
