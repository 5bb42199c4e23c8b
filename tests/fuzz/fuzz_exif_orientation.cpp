// The Exif reading on any bytes, taken both as a JPEG and as an Exif block: nothing read
// outside the bytes (AddressSanitizer), and every answer one of the eight orientations.

#include "ExifOrientation.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillane;
  const std::span<const uint8_t> bytes(data, size);
  const std::span<const uint8_t> exif = ExifOfJpeg(bytes);
  FUZZ_CHECK(exif.empty() || (exif.data() >= data && exif.data() + exif.size() <= data + size));
  for (const std::span<const uint8_t> block : {bytes, exif}) {
    const auto value = static_cast<int>(OrientationFromExif(block));
    FUZZ_CHECK(value >= 1 && value <= 8);
  }
  return 0;
}
