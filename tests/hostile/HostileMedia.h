#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillane::test {

// Pictures and videos made to hurt a decoder, built from ordinary ones made by the test
// encoders with their headers changed, or written out from the formats' own rules: headers that
// promise far more than the file holds, sample tables that promise millions of samples, a
// progressive JPEG that is refined over and over.

// A 64x64 baseline JPEG whose frame header declares `width` x `height`.
std::vector<uint8_t> JpegDeclaring(uint16_t width, uint16_t height);
// A 64x64 PNG whose IHDR declares `width` x `height` (its checksum made to match).
std::vector<uint8_t> PngDeclaring(uint32_t width, uint32_t height);
// A 64x64 GIF whose logical screen declares `width` x `height`.
std::vector<uint8_t> GifScreenDeclaring(uint16_t width, uint16_t height);
// A GIF whose 64x64 screen holds a first frame that declares `width` x `height`.
std::vector<uint8_t> GifFrameDeclaring(uint16_t width, uint16_t height);
// 42 bytes: an extended WebP header whose canvas is `width` x `height`, then a lossless chunk
// cut short.
std::vector<uint8_t> WebpCanvasDeclaring(uint32_t width, uint32_t height);
// 42 bytes: a lossless WebP whose header declares `width` x `height`, with no pixels after.
std::vector<uint8_t> WebpLosslessDeclaring(uint32_t width, uint32_t height);
// A 64x64 BMP whose information header declares `width` x `height`.
std::vector<uint8_t> BmpDeclaring(int32_t width, int32_t height);
// A grey progressive JPEG of `side` x `side` whose every scan after the frame refines the
// lowest bit of every block's AC coefficients, `scans` times over: a few bytes each, and each
// a pass over every block.
std::vector<uint8_t> JpegRefinedOverAndOver(uint16_t side, int scans);
// One such JPEG that takes minutes to decode: 40,000 scans over a 4096x4096 picture.
std::vector<uint8_t> JpegTakingMinutes();
// A short MP4 test video whose sample tables (the sizes' and the durations') declare `samples`
// samples, all of one size.
std::vector<uint8_t> Mp4Declaring(const std::string& scratchPath, uint32_t samples);

}  // namespace quillane::test
