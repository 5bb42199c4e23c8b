// DecodePicture, SniffContent and SidesFromPictureHeader on any bytes: none may crash, hang or
// leak, and a decoded picture keeps every promise of the interface: rows that fill the buffer
// exactly, no more pixels than allowed, and first bytes that the sniffing takes for a picture.

#include <algorithm>

#include "ContentKind.h"
#include "FuzzSupport.h"
#include "PictureDecoding.h"
#include "PictureFormat.h"
#include "PictureHeaderSides.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillane;
  const std::span<const uint8_t> bytes(data, size);
  const ContentKind kind = SniffContent(bytes.first(std::min(size, kContentSniffBytes)));
  const std::optional<PictureSides> sides = SidesFromPictureHeader(bytes);
  RgbPicture picture;
  const DecodeOutcome outcome = DecodePicture(bytes, picture);
  if (outcome != DecodeOutcome::Decoded) {
    FUZZ_CHECK(picture.width == 0 && picture.height == 0 && picture.rgb.empty());
    return 0;
  }
  FUZZ_CHECK(kind == ContentKind::Picture);
  // A header that declares sides declares those of what is decoded, or more (a JPEG comes out
  // scaled down); a GIF's screen says nothing of its first frame's size; a HEIF picture's may be
  // before or after a quarter turn.
  const PictureFormat format = PictureFormatOf(bytes);
  if (sides && format == PictureFormat::Heif) {
    FUZZ_CHECK(std::max(sides->width, sides->height) >= std::max(picture.width, picture.height) &&
               std::min(sides->width, sides->height) >= std::min(picture.width, picture.height));
  } else if (sides && format != PictureFormat::Gif) {
    FUZZ_CHECK(sides->width >= picture.width && sides->height >= picture.height);
  }
  FUZZ_CHECK(picture.width > 0 && picture.height > 0);
  FUZZ_CHECK(uint64_t{picture.width} * picture.height <= kLargestPicturePixels);
  FUZZ_CHECK(picture.rgb.size() == size_t{picture.width} * picture.height * 3);
  return 0;
}
