/*
 * Draws test pictures from formulas and turns them into PNG, JPEG, GIF, WebP and BMP bytes in
 * memory. A pattern function fills an RgbPicture, three bytes a pixel with rows top down and
 * unpadded, and the encoders index it by that layout. PNG and GIF bytes arrive through callbacks
 * that append to the returned vector, libjpeg and libwebp hand over a buffer that is copied and
 * released, and BMP is put together byte by byte. Indexed PNG and GIF share one palette search. No
 * state is kept between calls.
 */
#include "PictureEncoding.h"

#include <gif_lib.h>
#include <png.h>
#include <webp/encode.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

// After the standard headers: jpeglib.h uses size_t and FILE without declaring them.
#include <jpeglib.h>

namespace quillane::test {

namespace {

// Grey patterns use the first column alone, which holds just 0, 64, 128, 192 and 255, so several
// blocks that differ in colour come out as the same grey.
constexpr uint8_t kColours[16][3] = {
    {0, 0, 0},     {255, 255, 255}, {255, 0, 0},     {0, 255, 0},    {0, 0, 255}, {255, 255, 0},
    {0, 255, 255}, {255, 0, 255},   {128, 0, 0},     {0, 128, 0},    {0, 0, 128}, {128, 128, 0},
    {0, 128, 128}, {128, 0, 128},   {192, 192, 192}, {64, 160, 220},
};

// A block to the right adds 1 and a block down adds 3, so blocks that share an edge differ. Pixel
// (40, 20) lies in block (2, 1): 2 + 3 * 1 = 5, which is yellow. The pattern repeats every 256
// pixels both ways.
int ColourIndex(uint32_t x, uint32_t y) { return (x / 16 + 3 * (y / 16)) % 16; }

RgbPicture Pattern(uint32_t width, uint32_t height, bool grey) {
  RgbPicture picture{width, height, std::vector<uint8_t>(size_t{width} * height * 3)};
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* colour = kColours[ColourIndex(x, y)];
      // Widening y first keeps the product from being computed in 32 bits.
      uint8_t* out = &picture.rgb[(size_t{y} * width + x) * 3];
      for (int c = 0; c < 3; ++c) out[c] = grey ? colour[0] : colour[c];
    }
  }
  return picture;
}

// libpng calls this for each piece of output; the pointer it gives back is the vector registered
// with png_set_write_fn.
void AppendToVector(png_structp png, png_bytep data, size_t length) {
  auto& out = *static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out.insert(out.end(), data, data + length);
}

// The distinct colours of a picture, in order of first appearance.
std::vector<std::array<uint8_t, 3>> PaletteOf(const RgbPicture& picture) {
  std::vector<std::array<uint8_t, 3>> palette;
  for (size_t i = 0; i < picture.rgb.size(); i += 3) {
    const std::array<uint8_t, 3> colour{picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]};
    if (std::find(palette.begin(), palette.end(), colour) == palette.end()) {
      palette.push_back(colour);
    }
  }
  // An index is stored in one byte, so 256 entries are the limit.
  if (palette.size() > 256) throw std::invalid_argument("more than 256 colours");
  return palette;
}

// The colour must come from the picture the palette was built from: for an absent one the search
// ends at palette.size(), which is no valid index.
uint8_t IndexOf(const std::vector<std::array<uint8_t, 3>>& palette, const uint8_t* rgb) {
  const std::array<uint8_t, 3> colour{rgb[0], rgb[1], rgb[2]};
  return static_cast<uint8_t>(std::find(palette.begin(), palette.end(), colour) - palette.begin());
}

}  // namespace

RgbPicture BlockPattern(uint32_t width, uint32_t height) { return Pattern(width, height, false); }

RgbPicture GreyBlockPattern(uint32_t width, uint32_t height) {
  return Pattern(width, height, true);
}

std::vector<uint8_t> EncodePng(const RgbPicture& picture, PngLayout layout) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) throw std::runtime_error("libpng could not write");
  png_set_write_fn(png, &out, AppendToVector, nullptr);
  int colourType = PNG_COLOR_TYPE_RGB;
  int channels = 3;
  int bitDepth = 8;
  // Layouts not tested here stay 8-bit RGB; RgbInterlaced differs from Rgb in the header's
  // interlace flag alone.
  if (layout == PngLayout::RgbAlpha) colourType = PNG_COLOR_TYPE_RGBA, channels = 4;
  if (layout == PngLayout::Grey) colourType = PNG_COLOR_TYPE_GRAY, channels = 1;
  if (layout == PngLayout::Palette) colourType = PNG_COLOR_TYPE_PALETTE, channels = 1;
  if (layout == PngLayout::Rgb16) bitDepth = 16;
  png_set_IHDR(png, info, picture.width, picture.height, bitDepth, colourType,
               layout == PngLayout::RgbInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Runs for each layout, so a picture of more than 256 colours is refused even where no palette
  // gets written.
  const auto palette = PaletteOf(picture);
  if (layout == PngLayout::Palette) {
    std::vector<png_color> entries;
    for (const auto& colour : palette) entries.push_back({colour[0], colour[1], colour[2]});
    // The palette has to be set before png_write_info, which writes the chunks that precede the
    // pixels.
    png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
  }
  png_write_info(png, info);
  const size_t bytesPerValue = bitDepth / 8;
  // All rows are built before any is written, because interlacing goes over the whole picture
  // several times.
  std::vector<std::vector<uint8_t>> rows(picture.height);
  for (uint32_t y = 0; y < picture.height; ++y) {
    auto& row = rows[y];
    for (uint32_t x = 0; x < picture.width; ++x) {
      const uint8_t* rgb = &picture.rgb[(size_t{y} * picture.width + x) * 3];
      if (layout == PngLayout::Palette) {
        row.push_back(IndexOf(palette, rgb));
      } else if (layout == PngLayout::Rgb16) {
        for (int c = 0; c < 3; ++c) {
          // 192 becomes 192 * 256 + 127 = 0xC07F and is pushed as 0xC0, 0x7F: PNG stores the high
          // byte first.
          const unsigned value = rgb[c] * 256u + 0x7Fu;
          row.push_back(static_cast<uint8_t>(value >> 8));
          row.push_back(static_cast<uint8_t>(value));
        }
      } else {
        // Grey has one channel, so this copies just the red value; RGB and RGBA both copy three.
        row.insert(row.end(), rgb, rgb + std::min(channels, 3));
        if (channels == 4) row.push_back(static_cast<uint8_t>(x));
      }
    }
    // libpng reads as many bytes per row as the header implies, so a short row would be read past
    // its end. A 16-bit row 100 pixels wide needs 100 * 3 * 2 = 600.
    if (row.size() != picture.width * channels * bytesPerValue) throw std::logic_error("row");
  }
  // These point into `rows`, which must not be resized until the image is written.
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

RgbPicture DetailPattern(uint32_t width, uint32_t height) {
  RgbPicture picture{width, height, std::vector<uint8_t>(size_t{width} * height * 3)};
  uint8_t* out = picture.rgb.data();
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x, out += 3) {
      // Along a row the test holds once every 23 pixels: at x = 0, 23, 46 in row 0 and x = 16, 39
      // in row 1, so the lines run slanted.
      const bool line = (x * 7 + y * 3) % 23 == 0;
      // As x stays below width, the gradient ends under 255 and full red marks a line. At width
      // 160, x = 80 gives 127.
      out[0] = static_cast<uint8_t>(line ? 255 : x * 255 / width);
      out[1] = static_cast<uint8_t>(line ? 0 : y * 255 / height);
      // A step right or down flips the lowest bit, so direct neighbours differ in blue even where
      // the gradients stand still.
      out[2] = static_cast<uint8_t>((x ^ y) & 0xFF);
    }
  }
  return picture;
}

std::vector<uint8_t> EncodeJpeg(const RgbPicture& picture, const JpegOptions& options) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The standard handler prints its message and exits the process, so no call below needs its
  // result checked.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates one and grows it as needed; `buffer` and `size` are
  // final only after jpeg_finish_compress.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = picture.width;
  info.image_height = picture.height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Picks the file's colour space from in_color_space, so that is set before; it also resets
  // quality, sampling and scans, so those are set after.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, options.quality, TRUE);
  // Luma's sampling factors against chroma's (1x1): 2x2 halves chroma both ways.
  const int lumaFactor = options.chroma == ChromaSampling::Half ? 2 : 1;
  info.comp_info[0].h_samp_factor = lumaFactor;
  info.comp_info[0].v_samp_factor = lumaFactor;
  if (options.progressive) jpeg_simple_progression(&info);
  // Counted in rows of MCUs: with halved chroma an MCU is 16x16 pixels, so at width 160 a value of
  // 1 restarts a baseline scan every 10 MCUs.
  info.restart_in_rows = options.restartRows;
  jpeg_start_compress(&info, TRUE);
  // Extra markers are allowed only between jpeg_start_compress and the first scanline. One segment
  // holds at most 65533 bytes of data.
  if (!options.app1.empty())
    jpeg_write_marker(&info, JPEG_APP0 + 1, options.app1.data(),
                      static_cast<unsigned>(options.app1.size()));
  while (info.next_scanline < info.image_height) {
    // libjpeg's row type is not const, though the compressor only reads the row. next_scanline is
    // advanced by the write call, which is what ends the loop.
    JSAMPROW row =
        const_cast<uint8_t*>(&picture.rgb[size_t{info.next_scanline} * picture.width * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> out(buffer, buffer + size);
  // jpeg_destroy_compress leaves the output buffer to the caller, and it came from malloc.
  free(buffer);
  return out;
}

std::vector<uint8_t> ExifApp1WithOrientation(uint16_t value, bool bigEndian) {
  // 16 bits, then 32, in the block's byte order.
  std::vector<uint8_t> out = {'E', 'x', 'i', 'f', 0, 0};
  const auto put = [&](uint32_t number, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      // 0x0112 in two bytes is shifted by 8 then 0 for big-endian (01 12), by 0 then 8 for
      // little-endian (12 01).
      const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
      out.push_back(static_cast<uint8_t>(number >> shift));
    }
  };
  out.push_back(bigEndian ? 'M' : 'I');
  out.push_back(bigEndian ? 'M' : 'I');
  put(42, 2);
  // Offsets count from the byte order mark, so the six name bytes before it are left out: 2 + 2 +
  // 4 = 8.
  put(8, 4);  // the first directory, just after the header
  put(1, 2);  // one entry: Orientation, one SHORT, held in the entry
  put(0x0112, 2);
  put(3, 2);
  put(1, 4);
  // A SHORT sits at the front of the entry's four-byte value field in either byte order, hence the
  // padding after it.
  put(value, 2);
  put(0, 2);
  put(0, 4);  // no next directory
  return out;
}

RgbPicture DecodeJpegPlainly(const std::vector<uint8_t>& jpeg) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), jpeg.size());
  jpeg_read_header(&info, TRUE);
  // Reading the header sets a default here, and starting the decompression fixes the choice, so it
  // has to be set between the two.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  RgbPicture picture{info.output_width, info.output_height,
                     std::vector<uint8_t>(size_t{info.output_width} * info.output_height * 3)};
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &picture.rgb[size_t{info.output_scanline} * picture.width * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return picture;
}

namespace {

// giflib takes a returned count other than `length` as a failed write.
int AppendGifBytes(GifFileType* gif, const GifByteType* data, int length) {
  auto& out = *static_cast<std::vector<uint8_t>*>(gif->UserData);
  out.insert(out.end(), data, data + length);
  return length;
}

}  // namespace

std::vector<uint8_t> EncodeGif(const RgbPicture& picture, int frames, bool interlaced) {
  std::vector<uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendGifBytes, &error);
  if (gif == nullptr) throw std::runtime_error("giflib could not start");
  const auto palette = PaletteOf(picture);
  // giflib wants a colour map whose size is a power of two; entries beyond the picture's own
  // colours stay zero.
  std::vector<GifColorType> colours(256);
  for (size_t i = 0; i < palette.size(); ++i) {
    colours[i] = {palette[i][0], palette[i][1], palette[i][2]};
  }
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  // Has to come before the screen descriptor, since the version is written along with it.
  EGifSetGifVersion(gif, frames > 1);
  const int width = static_cast<int>(picture.width);
  const int height = static_cast<int>(picture.height);
  if (EGifPutScreenDesc(gif, width, height, 8, 0, map) != GIF_OK) {
    throw std::runtime_error("giflib screen");
  }
  std::vector<GifPixelType> indices(size_t{picture.width} * picture.height);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = IndexOf(palette, &picture.rgb[i * 3]);
  // Interlaced rows go out every 8th row first, then the 4th, the 2nd and the rest.
  std::vector<int> rowOrder;
  if (interlaced) {
    // giflib sets the interlace flag but leaves the row order to the caller. Ten rows go out as 0
    // 8, 4, 2 6, 1 3 5 7 9.
    for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
      for (int y = start; y < height; y += step) rowOrder.push_back(y);
    }
  } else {
    for (int y = 0; y < height; ++y) rowOrder.push_back(y);
  }
  // Holds the first pixel's colour, whatever that is; in BlockPattern it is black. The picture
  // must have at least one pixel.
  std::vector<GifPixelType> black(picture.width, IndexOf(palette, &picture.rgb[0]));
  for (int f = 0; f < frames; ++f) {
    if (EGifPutImageDesc(gif, 0, 0, width, height, interlaced, nullptr) != GIF_OK) {
      throw std::runtime_error("giflib image");
    }
    for (int y : rowOrder) {
      GifPixelType* row = f == 0 ? &indices[size_t(y) * picture.width] : black.data();
      if (EGifPutLine(gif, row, width) != GIF_OK) throw std::runtime_error("giflib line");
    }
  }
  GifFreeMapObject(map);
  // Closing writes the GIF's trailer, so `out` is complete only after this.
  EGifCloseFile(gif, &error);
  return out;
}

std::vector<uint8_t> EncodeWebp(const RgbPicture& picture, bool lossless) {
  uint8_t* buffer = nullptr;
  const int width = static_cast<int>(picture.width);
  const int height = static_cast<int>(picture.height);
  // Both calls return the size in bytes, 0 on failure. The lossy one runs at quality 90, so its
  // pixels come back only approximately.
  const size_t size =
      lossless ? WebPEncodeLosslessRGB(picture.rgb.data(), width, height, width * 3, &buffer)
               : WebPEncodeRGB(picture.rgb.data(), width, height, width * 3, 90, &buffer);
  if (size == 0) throw std::runtime_error("libwebp could not encode");
  std::vector<uint8_t> out(buffer, buffer + size);
  WebPFree(buffer);
  return out;
}

std::vector<uint8_t> EncodeBmp(const RgbPicture& picture) {
  // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 + 3) / 4 * 4
  // = 16.
  const uint32_t stride = (picture.width * 3 + 3) / 4 * 4;
  const uint32_t pixelOffset = 14 + 40;
  const uint32_t fileSize = pixelOffset + stride * picture.height;
  std::vector<uint8_t> out;
  const auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  out.push_back('B');
  out.push_back('M');
  put(fileSize, 4);
  put(0, 4);
  put(pixelOffset, 4);
  put(40, 4);
  put(picture.width, 4);
  put(picture.height, 4);
  put(1, 2);   // planes
  put(24, 2);  // bits per pixel
  put(0, 4);   // no compression
  put(stride * picture.height, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  // A positive height in the header means the bottom row comes first. Testing before the decrement
  // lets the unsigned counter stop after row 0.
  for (uint32_t row = picture.height; row-- > 0;) {
    const uint8_t* rgb = &picture.rgb[size_t{row} * picture.width * 3];
    for (uint32_t x = 0; x < picture.width; ++x, rgb += 3) {
      // BMP stores blue, green, red.
      out.push_back(rgb[2]);
      out.push_back(rgb[1]);
      out.push_back(rgb[0]);
    }
    out.resize(out.size() + stride - picture.width * 3);
  }
  return out;
}

}  // namespace quillane::test
