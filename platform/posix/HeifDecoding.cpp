#include <libheif/heif.h>

#include <memory>

#include "PictureDecoders.h"

namespace quillane {

namespace {

struct FreeContext {
  void operator()(heif_context* context) const { heif_context_free(context); }
};
struct FreeHandle {
  void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct FreeImage {
  void operator()(heif_image* image) const { heif_image_release(image); }
};
struct FreeOptions {
  void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

// libheif's own bound on each side, under the one DecodePicture keeps to: no side of a picture
// within kLargestPicturePixels and kSmallestCheckedSide is longer. libheif holds every item to
// it, a grid and each of its tiles alike, as it reads the boxes.
constexpr int kLongestSide = static_cast<int>(kLargestPicturePixels / kSmallestCheckedSide);

DecodeOutcome OutcomeOf(const heif_error& error) {
  // A file that needs a codec this libheif was built without is not a broken file.
  if (error.code == heif_error_Unsupported_feature &&
      error.subcode == heif_suberror_Unsupported_codec) {
    return DecodeOutcome::NoDecoder;
  }
  // Past libheif's limits while the boxes are read: sides beyond kLongestSide, or more boxes,
  // references or tiles than it takes.
  if (error.subcode == heif_suberror_Security_limit_exceeded) return DecodeOutcome::TooBig;
  return DecodeOutcome::Undecodable;
}

}  // namespace

// The primary image, HEVC- or AV1-coded, at full size. libheif turns and mirrors it as the
// container's irot and imir boxes say, which is where HEIF keeps a picture's orientation; the
// EXIF orientation such files also carry says the same and is not applied a second time.
DecodeOutcome DecodeHeif(std::span<const uint8_t> bytes, PictureReceiver& receiver) {
  const std::unique_ptr<heif_context, FreeContext> context(heif_context_alloc());
  if (!context) return DecodeOutcome::Undecodable;
  heif_context_set_maximum_image_size_limit(context.get(), kLongestSide);
  // Grid tiles one after the other on this thread: a worker decodes one file at a time.
  heif_context_set_max_decoding_threads(context.get(), 0);
  heif_error error = heif_context_read_from_memory_without_copy(context.get(), bytes.data(),
                                                                bytes.size(), nullptr);
  if (error.code != heif_error_Ok) return OutcomeOf(error);
  heif_image_handle* primary = nullptr;
  error = heif_context_get_primary_image_handle(context.get(), &primary);
  const std::unique_ptr<heif_image_handle, FreeHandle> handle(primary);
  if (error.code != heif_error_Ok) return DecodeOutcome::Undecodable;
  // The sides the boxes declare, known before anything is decoded.
  if (const DecodeOutcome size = PictureSizeOutcome(heif_image_handle_get_width(primary),
                                                    heif_image_handle_get_height(primary));
      size != DecodeOutcome::Decoded) {
    return size;
  }
  const std::unique_ptr<heif_decoding_options, FreeOptions> options(heif_decoding_options_alloc());
  options->convert_hdr_to_8bit = 1;
  heif_image* decoded = nullptr;
  error = heif_decode_image(primary, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                            options.get());
  const std::unique_ptr<heif_image, FreeImage> image(decoded);
  if (error.code != heif_error_Ok) return OutcomeOf(error);
  const int width = heif_image_get_width(decoded, heif_channel_interleaved);
  const int height = heif_image_get_height(decoded, heif_channel_interleaved);
  int stride = 0;
  const uint8_t* rows = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
  // The coded picture must be the one the boxes declared, on which the size rules were applied
  // and the memory reserved. The declared sides are before any quarter turn in files that
  // follow the standard, after it in those libheif 1.15 writes: either order is taken.
  const int declaredWidth = heif_image_handle_get_width(primary);
  const int declaredHeight = heif_image_handle_get_height(primary);
  const bool asDeclared = (width == declaredWidth && height == declaredHeight) ||
                          (width == declaredHeight && height == declaredWidth);
  if (rows == nullptr || !asDeclared) return DecodeOutcome::Undecodable;
  receiver.Begin(static_cast<uint32_t>(width), static_cast<uint32_t>(height), Orientation::TopLeft);
  for (int y = 0; y < height; ++y) receiver.Row(rows + static_cast<size_t>(y) * stride);
  receiver.End(FramePosition{});
  return DecodeOutcome::Decoded;
}

}  // namespace quillane
