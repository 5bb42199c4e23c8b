// The Windows Imaging Component's decoding on pictures whose pixels are known: four plain colour
// blocks (make-pictures.py), in every format read, always at full size, and the files it must
// refuse.
#include <windows.h>
#include <gtest/gtest.h>
#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "FixturePaths.h"
#include "PictureDecoding.h"

namespace quillane {
namespace {

using Colour = std::array<int, 3>;
// The blocks of make-pictures.py: top left, top right, bottom left, bottom right.
constexpr std::array<Colour, 4> kQuadrants = {
    {{230, 20, 20}, {20, 200, 40}, {30, 40, 220}, {250, 240, 120}}};

std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream file(std::string(kPictureFixtureFolder) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file) << name;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

Colour PixelAt(const RgbPicture& picture, uint32_t x, uint32_t y) {
  const uint8_t* pixel = &picture.rgb[(size_t{y} * picture.width + x) * 3];
  return {pixel[0], pixel[1], pixel[2]};
}

// The block a pixel lies in, from its position in the picture.
Colour QuadrantColour(const RgbPicture& picture, uint32_t x, uint32_t y) {
  return kQuadrants[(x * 2 >= picture.width ? 1 : 0) + (y * 2 >= picture.height ? 2 : 0)];
}

// How far the centre of each block is from its colour, on the worst channel.
int LargestCentreError(const RgbPicture& picture, bool gray) {
  int largest = 0;
  for (const uint32_t y : {picture.height / 4, picture.height * 3 / 4})
    for (const uint32_t x : {picture.width / 4, picture.width * 3 / 4}) {
      Colour expected = QuadrantColour(picture, x, y);
      if (gray) {
        const int luma = (299 * expected[0] + 587 * expected[1] + 114 * expected[2] + 500) / 1000;
        expected = {luma, luma, luma};
      }
      const Colour found = PixelAt(picture, x, y);
      for (int channel = 0; channel < 3; ++channel)
        largest = std::max(largest, std::abs(found[channel] - expected[channel]));
    }
  return largest;
}

// Whether WIC has a decoder for `container` here: Windows has one for WebP with the WebP
// picture extension, which Windows 10 and later install, and one for HEIF with the HEIF
// extension; Wine 8 has neither.
bool SystemDecodes(const GUID& container) {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  IWICImagingFactory* factory = nullptr;
  IWICBitmapDecoder* decoder = nullptr;
  const bool found =
      SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) &&
      SUCCEEDED(factory->CreateDecoder(container, nullptr, &decoder));
  if (decoder != nullptr) decoder->Release();
  if (factory != nullptr) factory->Release();
  CoUninitialize();
  return found;
}

struct ExactCase {
  const char* name;
  const char* file;
  bool webP = false;
};

class ExactPictureTest : public ::testing::TestWithParam<ExactCase> {};

// Lossless pictures within the limits come out as stored, every pixel; R, G, B in that order;
// alpha dropped without touching the colours; of an animated GIF, the frame shown at the
// middle of its running time.
TEST_P(ExactPictureTest, GivesEveryPixelAsStored) {
  if (GetParam().webP && !SystemDecodes(GUID_ContainerFormatWebp))
    GTEST_SKIP() << "this system has no WebP decoder";
  RgbPicture picture;
  ASSERT_EQ(DecodePicture(ReadFixture(GetParam().file), picture), DecodeOutcome::Decoded);
  ASSERT_EQ(picture.width, 96u);
  ASSERT_EQ(picture.height, 80u);
  ASSERT_EQ(picture.rgb.size(), 96u * 80u * 3u);
  for (uint32_t y = 0; y < picture.height; ++y)
    for (uint32_t x = 0; x < picture.width; ++x)
      ASSERT_EQ(PixelAt(picture, x, y), QuadrantColour(picture, x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Formats, ExactPictureTest,
                         ::testing::Values(ExactCase{"Png", "quadrants-96x80.png"},
                                           ExactCase{"Bmp", "quadrants-96x80.bmp"},
                                           ExactCase{"LosslessWebP", "quadrants-96x80.webp", true},
                                           ExactCase{"PngWithAlpha", "quadrants-alpha-96x80.png"},
                                           ExactCase{"GifMiddleFrame", "animation-96x80.gif"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FullSizeCase {
  const char* name;
  const char* file;
  uint32_t width;
  uint32_t height;
  bool gray;
  int tolerance;  // on each channel of a block's centre
};

class FullSizePictureTest : public ::testing::TestWithParam<FullSizeCase> {};

// Large pictures come out at their stored size, JPEGs too (no scaling in the decoder), with
// their colours.
TEST_P(FullSizePictureTest, KeepsEveryPixelAndTheColours) {
  const FullSizeCase& test = GetParam();
  RgbPicture picture;
  ASSERT_EQ(DecodePicture(ReadFixture(test.file), picture), DecodeOutcome::Decoded);
  EXPECT_EQ(picture.width, test.width);
  EXPECT_EQ(picture.height, test.height);
  ASSERT_EQ(picture.rgb.size(), size_t{picture.width} * picture.height * 3);
  EXPECT_LE(LargestCentreError(picture, test.gray), test.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FullSizePictureTest,
    ::testing::Values(FullSizeCase{"Jpeg", "quadrants-640x480.jpg", 640, 480, false, 6},
                      FullSizeCase{"GrayJpeg", "quadrants-gray-640x480.jpg", 640, 480, true, 6},
                      FullSizeCase{"HugePng", "quadrants-5000x4000.png", 5000, 4000, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The JPEG with an APP1 segment holding an Exif block whose one entry is Orientation = `value`
// (little-endian), put just after the start marker.
std::vector<uint8_t> JpegWithOrientation(uint16_t value) {
  std::vector<uint8_t> jpeg = ReadFixture("quadrants-640x480.jpg");
  const std::vector<uint8_t> segment = {0xFF,
                                        0xE1,
                                        0,
                                        34,
                                        'E',
                                        'x',
                                        'i',
                                        'f',
                                        0,
                                        0,
                                        'I',
                                        'I',
                                        42,
                                        0,
                                        8,
                                        0,
                                        0,
                                        0,
                                        1,
                                        0,
                                        0x12,
                                        0x01,
                                        3,
                                        0,
                                        1,
                                        0,
                                        0,
                                        0,
                                        static_cast<uint8_t>(value),
                                        static_cast<uint8_t>(value >> 8),
                                        0,
                                        0,
                                        0,
                                        0,
                                        0,
                                        0};
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
  return jpeg;
}

// A JPEG's rows come as stored, with the orientation its Exif gives; values outside Exif's
// leave it upright.
TEST(PictureDecodingTest, ReadsAJpegsExifOrientation) {
  RgbPicture plain;
  ASSERT_EQ(DecodePicture(ReadFixture("quadrants-640x480.jpg"), plain), DecodeOutcome::Decoded);
  EXPECT_EQ(plain.orientation, Orientation::TopLeft);
  for (uint16_t value = 0; value <= 9; ++value) {
    RgbPicture picture;
    ASSERT_EQ(DecodePicture(JpegWithOrientation(value), picture), DecodeOutcome::Decoded);
    EXPECT_EQ(picture.orientation,
              value >= 1 && value <= 8 ? static_cast<Orientation>(value) : Orientation::TopLeft)
        << value;
    EXPECT_TRUE(picture.rgb == plain.rgb) << value;
  }
}

struct RefusedCase {
  const char* name;
  const char* file;
  DecodeOutcome outcome;
};

class RefusedPictureTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedPictureTest, SaysWhy) {
  RgbPicture picture;
  EXPECT_EQ(DecodePicture(ReadFixture(GetParam().file), picture), GetParam().outcome);
  EXPECT_TRUE(picture.rgb.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedPictureTest,
    ::testing::Values(
        RefusedCase{"NarrowSide", "narrow-48x200.png", DecodeOutcome::TooSmall},
        // Only a header: anything allocated for its pixels would be 1.2 GB.
        RefusedCase{"HeaderPromisesTooMany", "promises-20000x20000.png", DecodeOutcome::TooBig},
        RefusedCase{"FormatNotRead", "quadrants-96x80.tiff", DecodeOutcome::Undecodable},
        RefusedCase{"NotAPicture", "make-pictures.py", DecodeOutcome::Undecodable}),
    [](const auto& info) { return std::string(info.param.name); });

// Every frame of the animation, each where it is in time and composited on the screen: the
// third frame is stored as a corner only, laid over the second.
TEST(PictureDecodingTest, GivesAnAnimatedGifsFramesComposited) {
  struct Frames final : PictureReceiver {
    void Begin(uint32_t width, uint32_t height, Orientation) override {
      pictures.push_back(RgbPicture{width, height, {}});
    }
    void Row(const uint8_t* rgb) override {
      pictures.back().rgb.insert(pictures.back().rgb.end(), rgb, rgb + pictures.back().width * 3);
    }
    bool End(const FramePosition& position) override {
      positions.push_back(position);
      return true;
    }
    std::vector<RgbPicture> pictures;
    std::vector<FramePosition> positions;
  } frames;
  ASSERT_EQ(DecodePicture(ReadFixture("animation-96x80.gif"), 64, frames), DecodeOutcome::Decoded);
  ASSERT_EQ(frames.pictures.size(), 3u);
  const double seconds[] = {0, 0.1, 1.1};
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(frames.positions[i].index, i);
    EXPECT_DOUBLE_EQ(frames.positions[i].seconds.value_or(-1), seconds[i]);
    ASSERT_EQ(frames.pictures[i].width, 96u);
    ASSERT_EQ(frames.pictures[i].height, 80u);
  }
  EXPECT_EQ(PixelAt(frames.pictures[0], 60, 60), (Colour{0, 0, 0}));
  EXPECT_EQ(PixelAt(frames.pictures[1], 10, 10), kQuadrants[0]);
  EXPECT_EQ(PixelAt(frames.pictures[2], 10, 10), (Colour{250, 250, 250}));
  for (const uint32_t x : {4u, 30u, 60u, 90u})
    EXPECT_EQ(PixelAt(frames.pictures[2], x, 60), QuadrantColour(frames.pictures[2], x, 60));
}

class HeifPictureTest : public ::testing::TestWithParam<const char*> {};

// HEIC and AVIF go to WIC's HEIF decoder where there is one; without it they are counted as
// having no decoder, never as broken files.
TEST_P(HeifPictureTest, IsDecodedOnlyWhereTheSystemHasADecoder) {
  RgbPicture picture;
  const DecodeOutcome outcome = DecodePicture(ReadFixture(GetParam()), picture);
  if (!SystemDecodes(GUID_ContainerFormatHeif)) {
    EXPECT_EQ(outcome, DecodeOutcome::NoDecoder);
    EXPECT_TRUE(picture.rgb.empty());
    return;
  }
  // The AV1 extension may still be missing beside the HEIF one.
  if (outcome == DecodeOutcome::NoDecoder) GTEST_SKIP() << "no decoder for this coding";
  ASSERT_EQ(outcome, DecodeOutcome::Decoded);
  ASSERT_EQ(picture.width, 96u);
  ASSERT_EQ(picture.height, 80u);
  EXPECT_LE(LargestCentreError(picture, false), 12);
}

INSTANTIATE_TEST_SUITE_P(Codings, HeifPictureTest,
                         ::testing::Values("quadrants-96x80.heic", "quadrants-96x80.avif"),
                         [](const auto& info) {
                           return std::string(info.index == 0 ? "Heic" : "Avif");
                         });

TEST(PictureDecodingTest, RefusesNoBytes) {
  RgbPicture picture;
  EXPECT_EQ(DecodePicture({}, picture), DecodeOutcome::Undecodable);
}

// Every beginning of every picture: refused or decoded, never a crash, and what is decoded
// holds the pixels its sides say.
TEST(PictureDecodingTest, TakesCutPicturesCalmly) {
  for (const char* file : {"quadrants-96x80.png", "quadrants-640x480.jpg", "animation-96x80.gif",
                           "quadrants-96x80.webp", "quadrants-96x80.bmp"}) {
    const std::vector<uint8_t> bytes = ReadFixture(file);
    for (size_t length = 0; length < bytes.size(); length += 1 + bytes.size() / 97) {
      RgbPicture picture;
      if (DecodePicture({bytes.data(), length}, picture) == DecodeOutcome::Decoded) {
        EXPECT_EQ(picture.rgb.size(), size_t{picture.width} * picture.height * 3) << file;
      }
    }
  }
  // Cut inside its pixel data, a PNG is known to be incomplete.
  const std::vector<uint8_t> png = ReadFixture("quadrants-5000x4000.png");
  RgbPicture picture;
  EXPECT_EQ(DecodePicture({png.data(), png.size() / 2}, picture), DecodeOutcome::Undecodable);
}

// The content check decodes on every walking thread at once.
TEST(PictureDecodingTest, DecodesOnManyThreadsAtOnce) {
  const std::vector<uint8_t> bytes = ReadFixture("quadrants-96x80.png");
  std::array<DecodeOutcome, 6> outcomes{};
  std::array<int, 6> errors{};
  {
    std::vector<std::jthread> threads;
    for (size_t i = 0; i < outcomes.size(); ++i)
      threads.emplace_back([&, i] {
        for (int round = 0; round < 5; ++round) {
          RgbPicture picture;
          outcomes[i] = DecodePicture(bytes, picture);
          if (outcomes[i] == DecodeOutcome::Decoded)
            errors[i] = std::max(errors[i], LargestCentreError(picture, false));
        }
      });
  }
  for (size_t i = 0; i < outcomes.size(); ++i) {
    EXPECT_EQ(outcomes[i], DecodeOutcome::Decoded);
    EXPECT_EQ(errors[i], 0);
  }
}

// The window's thread is in a single-threaded apartment of its own making; decoding there
// leaves it so.
TEST(PictureDecodingTest, DecodesOnAThreadInASingleThreadedApartment) {
  const std::vector<uint8_t> bytes = ReadFixture("quadrants-96x80.png");
  DecodeOutcome outcome = DecodeOutcome::Undecodable;
  HRESULT again = S_OK;
  std::jthread([&] {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    RgbPicture picture;
    outcome = DecodePicture(bytes, picture);
    again = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CoUninitialize();
    CoUninitialize();
  }).join();
  EXPECT_EQ(outcome, DecodeOutcome::Decoded);
  EXPECT_EQ(again, S_FALSE);  // still in its own apartment
}

}  // namespace
}  // namespace quillane
