#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace quillane {

// Heif: a HEIF file holding a still picture (HEVC-coded HEIC or AV1-coded AVIF) or a sequence
// of them, of which the primary picture is read.
enum class PictureFormat { None, Jpeg, Png, Gif, WebP, Bmp, Heif };

// The picture format a file's first bytes announce (the first 64 bytes are enough, but for a
// HEIF file whose brands run on past them).
PictureFormat PictureFormatOf(std::span<const uint8_t> firstBytes);

struct BmpHeader {
  uint32_t width = 0;
  uint32_t height = 0;  // rows stored bottom-up or top-down, counted the same
};

// The size a BMP file's headers give, when they look like a BMP's: a known header length,
// one plane, sides that are not zero, and a pixel offset past the headers. Text that happens
// to start with "BM" fails these.
std::optional<BmpHeader> ReadBmpHeader(std::span<const uint8_t> firstBytes);

}  // namespace quillane
