#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quillane {

enum class ContentKind { None, Picture, Video };

// How many of a file's first bytes SniffContent needs to see (fewer when the file is shorter).
inline constexpr size_t kContentSniffBytes = 512;

// What a file's first bytes say it is, whatever its name: a picture (JPEG, PNG, GIF, WebP,
// BMP, HEIC/AVIF: an ISO media file whose brands say picture), a video container (AVI, MP4/MOV,
// ASF/WMV, MPEG-PS/TS, RealMedia, Matroska, FLV) or neither.
ContentKind SniffContent(std::span<const uint8_t> firstBytes);

}  // namespace quillane
