#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "PictureDecoders.h"

namespace quillane {

namespace {

struct MemoryReader {
  std::span<const uint8_t> bytes;
  size_t position = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto& reader = *static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (reader.bytes.size() - reader.position < length) png_error(png, "truncated");
  std::memcpy(out, reader.bytes.data() + reader.position, length);
  reader.position += length;
}

[[noreturn]] void StopOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void IgnoreWarning(png_structp, png_const_charp) {}

// Only trivially destructible objects live here: libpng's errors jump back over this frame's
// setjmp. The row buffer and the interlaced picture belong to the caller.
DecodeOutcome ReadPng(png_structp png, png_infop info, MemoryReader& reader,
                      PictureReceiver& receiver, std::vector<uint8_t>& row,
                      RgbPicture& interlaced) {
  if (setjmp(png_jmpbuf(png))) return DecodeOutcome::Undecodable;
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_read_info(png, info);
  const uint32_t width = png_get_image_width(png, info);
  const uint32_t height = png_get_image_height(png, info);
  if (const DecodeOutcome size = PictureSizeOutcome(width, height);
      size != DecodeOutcome::Decoded) {
    return size;
  }
  // Everything to 8-bit RGB; transparency is dropped, not blended, and a tRNS chunk is not
  // turned into alpha in the first place.
  png_set_palette_to_rgb(png);
  png_set_expand_gray_1_2_4_to_8(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t stride = size_t{width} * 3;
  if (png_get_rowbytes(png, info) != stride) return DecodeOutcome::Undecodable;

  if (passes == 1) {
    // Each row is final as it is read: straight to the receiver.
    row.resize(stride);
    receiver.Begin(width, height, Orientation::TopLeft);
    for (uint32_t y = 0; y < height; ++y) {
      png_read_row(png, row.data(), nullptr);
      receiver.Row(row.data());
    }
    receiver.End(FramePosition{});
    return DecodeOutcome::Decoded;
  }
  // Interlaced rows fill in over seven passes: the whole picture first. Its rows are added as
  // the first pass reaches them, so a file that breaks off early never costs the memory of the
  // size its header claims.
  interlaced.width = width;
  interlaced.height = height;
  for (int pass = 0; pass < passes; ++pass) {
    for (uint32_t y = 0; y < height; ++y) {
      if (pass == 0) interlaced.rgb.resize(interlaced.rgb.size() + stride);
      png_read_row(png, interlaced.rgb.data() + y * stride, nullptr);
    }
  }
  HandOver(interlaced, FramePosition{}, receiver);
  return DecodeOutcome::Decoded;
}

}  // namespace

DecodeOutcome DecodePng(std::span<const uint8_t> bytes, PictureReceiver& receiver) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, StopOnError, IgnoreWarning);
  if (png == nullptr) return DecodeOutcome::Undecodable;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return DecodeOutcome::Undecodable;
  }
  MemoryReader reader{bytes};
  std::vector<uint8_t> row;
  RgbPicture interlaced;
  const DecodeOutcome outcome = ReadPng(png, info, reader, receiver, row, interlaced);
  png_destroy_read_struct(&png, &info, nullptr);
  return outcome;
}

}  // namespace quillane
