#include "HostileMedia.h"

#include <zlib.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "PictureEncoding.h"
#include "VideoEncoding.h"

namespace quillane::test {
namespace {

constexpr uint32_t kSide = 64;

void PutBig16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  bytes.at(at) = static_cast<uint8_t>(value >> 8);
  bytes.at(at + 1) = static_cast<uint8_t>(value);
}

void PutBig32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  PutBig16(bytes, at, value >> 16);
  PutBig16(bytes, at + 2, value & 0xFFFF);
}

void PutLittle(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}

void AppendLittle(std::vector<uint8_t>& bytes, uint32_t value, int count) {
  bytes.resize(bytes.size() + count);
  PutLittle(bytes, bytes.size() - count, value, count);
}

uint32_t Big16(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t{bytes.at(at)} << 8 | bytes.at(at + 1);
}

uint32_t Big32(const std::vector<uint8_t>& bytes, size_t at) {
  return Big16(bytes, at) << 16 | Big16(bytes, at + 2);
}

// The baseline frame header of a JPEG: its marker segments walked from the start (ITU T.81
// B.2.2).
size_t JpegFrameHeader(const std::vector<uint8_t>& jpeg) {
  for (size_t at = 2; at + 4 <= jpeg.size(); at += 2 + Big16(jpeg, at + 2)) {
    if (jpeg[at] != 0xFF) break;
    if (jpeg[at + 1] == 0xC0) return at;
  }
  throw std::logic_error("no baseline frame header");
}

// The first image descriptor of a GIF, past the global colour table and any extensions.
size_t GifImageDescriptor(const std::vector<uint8_t>& gif) {
  const uint8_t flags = gif.at(10);
  size_t at = 13 + ((flags & 0x80) != 0 ? 3u << ((flags & 7) + 1) : 0);
  while (gif.at(at) == 0x21) {
    at += 2;
    while (gif.at(at) != 0) at += 1 + gif[at];
    ++at;
  }
  if (gif.at(at) != 0x2C) throw std::logic_error("no image descriptor");
  return at;
}

// A RIFF WebP file of `chunks`, its length set.
std::vector<uint8_t> Webp(std::vector<uint8_t> chunks) {
  std::vector<uint8_t> file{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
  file.insert(file.end(), chunks.begin(), chunks.end());
  PutLittle(file, 4, static_cast<uint32_t>(file.size() - 8), 4);
  return file;
}

void AppendChunk(std::vector<uint8_t>& chunks, std::string_view type, uint32_t size) {
  chunks.insert(chunks.end(), type.begin(), type.end());
  AppendLittle(chunks, size, 4);
}

// The lossless header after its signature: the sides less one in 14 bits each, no alpha,
// version 0.
void AppendLosslessHeader(std::vector<uint8_t>& bytes, uint32_t width, uint32_t height) {
  bytes.push_back(0x2F);
  AppendLittle(bytes, (width - 1) | (height - 1) << 14, 4);
}

// Bits written from the most significant down, with a zero byte stuffed after each 0xFF as
// entropy-coded data requires (ITU T.81 F.1.2.3); the last byte padded with ones.
class EntropyBits {
 public:
  explicit EntropyBits(std::vector<uint8_t>& out) : out_(out) {}
  void Put(uint32_t value, int count) {
    while (count-- > 0) {
      byte_ = static_cast<uint8_t>(byte_ << 1 | ((value >> count) & 1));
      if (++filled_ == 8) Flush();
    }
  }
  void End() {
    while (filled_ != 0) Put(1, 1);
  }

 private:
  void Flush() {
    out_.push_back(byte_);
    if (byte_ == 0xFF) out_.push_back(0);
    byte_ = 0;
    filled_ = 0;
  }
  std::vector<uint8_t>& out_;
  uint8_t byte_ = 0;
  int filled_ = 0;
};

void AppendSegment(std::vector<uint8_t>& jpeg, uint8_t marker, std::vector<uint8_t> body) {
  jpeg.push_back(0xFF);
  jpeg.push_back(marker);
  jpeg.push_back(static_cast<uint8_t>((body.size() + 2) >> 8));
  jpeg.push_back(static_cast<uint8_t>(body.size() + 2));
  jpeg.insert(jpeg.end(), body.begin(), body.end());
}

// The box at `path` of an ISO BMFF file, walked from the top through the boxes named: the
// offset of its size field.
size_t FindBox(const std::vector<uint8_t>& file, std::initializer_list<std::string_view> path) {
  size_t begin = 0;
  size_t end = file.size();
  size_t found = 0;
  for (const std::string_view type : path) {
    found = 0;
    for (size_t at = begin; at + 8 <= end;) {
      const uint32_t size = Big32(file, at);
      if (size < 8) throw std::logic_error("a box this test does not walk");
      if (std::string_view(reinterpret_cast<const char*>(&file[at + 4]), 4) == type) {
        found = at;
        break;
      }
      at += size;
    }
    if (found == 0) throw std::logic_error("no box " + std::string(type));
    begin = found + 8;
    end = found + Big32(file, found);
  }
  return found;
}

}  // namespace

std::vector<uint8_t> JpegDeclaring(uint16_t width, uint16_t height) {
  std::vector<uint8_t> jpeg = EncodeJpeg(BlockPattern(kSide, kSide));
  const size_t frame = JpegFrameHeader(jpeg);
  PutBig16(jpeg, frame + 5, height);
  PutBig16(jpeg, frame + 7, width);
  return jpeg;
}

std::vector<uint8_t> PngDeclaring(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = EncodePng(BlockPattern(kSide, kSide), PngLayout::Rgb);
  // The signature, IHDR's length and type, then its width and height; its checksum covers the
  // type and the 13 bytes of data.
  PutBig32(png, 16, width);
  PutBig32(png, 20, height);
  PutBig32(png, 29, static_cast<uint32_t>(crc32(0, &png[12], 17)));
  return png;
}

std::vector<uint8_t> GifScreenDeclaring(uint16_t width, uint16_t height) {
  std::vector<uint8_t> gif = EncodeGif(BlockPattern(kSide, kSide));
  PutLittle(gif, 6, width, 2);
  PutLittle(gif, 8, height, 2);
  return gif;
}

std::vector<uint8_t> GifFrameDeclaring(uint16_t width, uint16_t height) {
  std::vector<uint8_t> gif = EncodeGif(BlockPattern(kSide, kSide));
  const size_t image = GifImageDescriptor(gif);
  PutLittle(gif, image + 5, width, 2);
  PutLittle(gif, image + 7, height, 2);
  return gif;
}

std::vector<uint8_t> WebpCanvasDeclaring(uint32_t width, uint32_t height) {
  std::vector<uint8_t> chunks;
  AppendChunk(chunks, "VP8X", 10);
  AppendLittle(chunks, 0, 4);  // no features; reserved
  AppendLittle(chunks, width - 1, 3);
  AppendLittle(chunks, height - 1, 3);
  AppendChunk(chunks, "VP8L", 4);
  AppendLittle(chunks, 0x2F, 4);
  return Webp(chunks);
}

std::vector<uint8_t> WebpLosslessDeclaring(uint32_t width, uint32_t height) {
  std::vector<uint8_t> chunks;
  AppendChunk(chunks, "VP8L", 22);
  AppendLosslessHeader(chunks, width, height);
  chunks.resize(chunks.size() + 17);
  return Webp(chunks);
}

std::vector<uint8_t> BmpDeclaring(int32_t width, int32_t height) {
  std::vector<uint8_t> bmp = EncodeBmp(BlockPattern(kSide, kSide));
  PutLittle(bmp, 18, static_cast<uint32_t>(width), 4);
  PutLittle(bmp, 22, static_cast<uint32_t>(height), 4);
  return bmp;
}

std::vector<uint8_t> JpegRefinedOverAndOver(uint16_t side, int scans) {
  std::vector<uint8_t> jpeg{0xFF, 0xD8};
  AppendSegment(jpeg, 0xDB, std::vector<uint8_t>(65, 1));  // table 0, every step 1
  jpeg[jpeg.size() - 65] = 0;
  // Progressive, 8-bit samples, one component sampled 1x1 with quantisation table 0.
  const auto high = static_cast<uint8_t>(side >> 8);
  const auto low = static_cast<uint8_t>(side);
  AppendSegment(jpeg, 0xC2, {8, high, low, high, low, 1, 1, 0x11, 0});
  // AC table 0 with one code, "0": a run of 2^14 and 14 more bits of blocks with no more
  // coefficients to refine (symbol 0xE0).
  std::vector<uint8_t> table(18, 0);
  table[0] = 0x10;
  table[1] = 1;
  table[17] = 0xE0;
  AppendSegment(jpeg, 0xC4, table);
  const uint32_t blocksPerSide = (side + 7u) / 8u;
  constexpr uint32_t kLongestRun = (1u << 15) - 1;
  const uint32_t runs = (blocksPerSide * blocksPerSide + kLongestRun - 1) / kLongestRun;
  for (int scan = 0; scan < scans; ++scan) {
    // Component 1 with AC table 0, coefficients 1 to 63, refined from bit 1 to bit 0.
    AppendSegment(jpeg, 0xDA, {1, 1, 0x00, 1, 63, 0x10});
    EntropyBits bits(jpeg);
    for (uint32_t run = 0; run < runs; ++run) {
      bits.Put(0, 1);
      bits.Put(kLongestRun - (1u << 14), 14);
    }
    bits.End();
  }
  jpeg.push_back(0xFF);
  jpeg.push_back(0xD9);
  return jpeg;
}

std::vector<uint8_t> JpegTakingMinutes() { return JpegRefinedOverAndOver(4096, 40000); }

std::vector<uint8_t> Mp4Declaring(const std::string& scratchPath, uint32_t samples) {
  WriteTestVideo(scratchPath, "mp4", 160, 120, 2);
  std::ifstream in(scratchPath, std::ios::binary);
  std::vector<uint8_t> mp4{std::istreambuf_iterator<char>(in), {}};
  // stsz: version and flags, the size of every sample (0: each has its own), their count.
  const size_t stsz = FindBox(mp4, {"moov", "trak", "mdia", "minf", "stbl", "stsz"});
  PutBig32(mp4, stsz + 12, 1);
  PutBig32(mp4, stsz + 16, samples);
  // stts: version and flags, the number of entries, then each entry's sample count and
  // duration.
  const size_t stts = FindBox(mp4, {"moov", "trak", "mdia", "minf", "stbl", "stts"});
  PutBig32(mp4, stts + 12, 1);
  PutBig32(mp4, stts + 16, samples);
  return mp4;
}

}  // namespace quillane::test
