/*
 * Builds small HEIC or AVIF files in memory from raw RGB rows, using libheif's own encoders, and
 * can falsify the sides such a file declares. EncodeHeif copies the rows into a libheif image,
 * encodes it into a context and has the context written out through Append into a byte vector. A
 * libheif error becomes an exception by way of Check, while unique_ptr holders free the C objects
 * on the way out. Ask CanEncodeHeif first, since EncodeHeif throws when the codec has no encoder.
 */
#include "HeifEncoding.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace quillane::test {
namespace {

heif_compression_format FormatOf(HeifCodec codec) {
  return codec == HeifCodec::Hevc ? heif_compression_HEVC : heif_compression_AV1;
}

void Check(const heif_error& error) {
  if (error.code != heif_error_Ok)
    throw std::runtime_error(std::string("libheif: ") + error.message);
}

// libheif's write callback: `out` is the pointer given to heif_context_write, here the result
// vector. It adds to the end, so output arriving in several pieces still joins up in order.
heif_error Append(heif_context*, const void* data, size_t size, void* out) {
  auto& bytes = *static_cast<std::vector<uint8_t>*>(out);
  const auto* begin = static_cast<const uint8_t*>(data);
  bytes.insert(bytes.end(), begin, begin + size);
  return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

}  // namespace

bool CanEncodeHeif(HeifCodec codec) { return heif_have_encoder_for_format(FormatOf(codec)) != 0; }

std::vector<uint8_t> EncodeHeif(const RgbPicture& picture, HeifCodec codec, int quality,
                                Orientation orientation) {
  const std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(),
                                                                            heif_context_free);
  heif_image* made = nullptr;
  Check(heif_image_create(static_cast<int>(picture.width), static_cast<int>(picture.height),
                          heif_colorspace_RGB, heif_chroma_interleaved_RGB, &made));
  const std::unique_ptr<heif_image, decltype(&heif_image_release)> image(made, heif_image_release);
  Check(heif_image_add_plane(made, heif_channel_interleaved, static_cast<int>(picture.width),
                             static_cast<int>(picture.height), 8));
  int stride = 0;
  uint8_t* rows = heif_image_get_plane(made, heif_channel_interleaved, &stride);
  // libheif may pad its rows, so the stride can exceed the three bytes a pixel of the packed
  // source. Copying row by row keeps the padding from shearing the picture.
  const size_t rowBytes = size_t{picture.width} * 3;
  for (uint32_t y = 0; y < picture.height; ++y)
    std::memcpy(rows + size_t{y} * stride, picture.rgb.data() + y * rowBytes, rowBytes);

  heif_encoder* found = nullptr;
  Check(heif_context_get_encoder_for_format(context.get(), FormatOf(codec), &found));
  const std::unique_ptr<heif_encoder, decltype(&heif_encoder_release)> encoder(
      found, heif_encoder_release);
  Check(heif_encoder_set_lossy_quality(found, quality));
  const std::unique_ptr<heif_encoding_options, decltype(&heif_encoding_options_free)> options(
      heif_encoding_options_alloc(), heif_encoding_options_free);
  // The cast relies on both enums using the Exif numbers, 1 for upright to 8.
  options->image_orientation = static_cast<heif_orientation>(orientation);
  Check(heif_context_encode_image(context.get(), made, found, options.get(), nullptr));

  std::vector<uint8_t> bytes;
  heif_writer writer{1, Append};
  Check(heif_context_write(context.get(), &writer, &bytes));
  return bytes;
}

// Patches the first "ispe" found in the bytes, in place, so no box changes its size. The sides are
// big-endian: 20000 is written as 00 00 4E 20.
std::vector<uint8_t> WithDeclaredSides(std::vector<uint8_t> heif, uint32_t width, uint32_t height) {
  const std::string type = "ispe";
  const auto found = std::search(heif.begin(), heif.end(), type.begin(), type.end());
  // The type, the version and flags, then the width and the height.
  const size_t at = static_cast<size_t>(found - heif.begin()) + 8;
  // Checked before any write: without a match, `at` would point past the end.
  if (found == heif.end() || at + 8 > heif.size()) throw std::runtime_error("no ispe box");
  for (int i = 0; i < 4; ++i) {
    heif[at + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
    heif[at + 4 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
  }
  return heif;
}

}  // namespace quillane::test
