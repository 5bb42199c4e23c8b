// DecodePicture, SniffContent and SidesFromPictureHeader on any bytes: none may crash, hang or
// leak, and a decoded picture keeps every promise of the interface: rows that fill the buffer
// exactly, no more pixels than allowed, and first bytes that the sniffing takes for a picture.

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
  // A header that declares sides declares those of what is decoded, or more; a GIF's screen
  // says nothing of its first frame's size.
  if (sides && PictureFormatOf(bytes) != PictureFormat::Gif)
    FUZZ_CHECK(sides->width >= picture.width && sides->height >= picture.height);
  FUZZ_CHECK(picture.width > 0 && picture.height > 0);
  FUZZ_CHECK(uint64_t{picture.width} * picture.height <= kLargestPicturePixels);
  FUZZ_CHECK(picture.rgb.size() == size_t{picture.width} * picture.height * 3);
  const auto orientation = static_cast<int>(picture.orientation);
  FUZZ_CHECK(orientation >= 1 && orientation <= 8);
  return 0;
}
