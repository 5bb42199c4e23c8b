/*
 * Turns lists of frames into the bytes of animated GIFs and WebPs in memory, through giflib and
 * libwebp. The GIF side gathers the colours of all frames into one shared table, then writes the
 * screen, and for each frame its control block, descriptor and rows. The WebP side hands whole
 * RGBA canvases to libwebp's animation encoder with running timestamps. Pixels are kept exactly,
 * so tests can compare them for equality; a failed library step throws.
 */
#include "AnimationEncoding.h"

#include <gif_lib.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <stdexcept>

namespace quillane::test {
namespace {

// giflib's write callback: UserData is the vector given to EGifOpen, and returning the full length
// reports success.
int AppendBytes(GifFileType* gif, const GifByteType* data, int length) {
  auto& out = *static_cast<std::vector<uint8_t>*>(gif->UserData);
  out.insert(out.end(), data, data + length);
  return length;
}

Rgb PixelAt(const RgbPicture& picture, size_t pixel) {
  return {picture.rgb[pixel * 3], picture.rgb[pixel * 3 + 1], picture.rgb[pixel * 3 + 2]};
}

// The colour has to be in the palette, which holds for callers here as PaletteOf has seen the same
// frames.
uint8_t IndexIn(const std::vector<Rgb>& palette, Rgb colour) {
  return static_cast<uint8_t>(std::find(palette.begin(), palette.end(), colour) - palette.begin());
}

std::vector<Rgb> PaletteOf(const std::vector<GifFrame>& frames) {
  std::vector<Rgb> palette;
  const auto add = [&](Rgb colour) {
    if (std::find(palette.begin(), palette.end(), colour) == palette.end())
      palette.push_back(colour);
  };
  for (const GifFrame& frame : frames) {
    for (size_t pixel = 0; pixel < frame.picture.rgb.size() / 3; ++pixel)
      add(PixelAt(frame.picture, pixel));
    // Added even if no pixel has it, so that it has an index to name in the control block.
    if (frame.transparent) add(*frame.transparent);
  }
  // Pixels are stored as one-byte indices into the table.
  if (palette.size() > 256) throw std::invalid_argument("more than 256 colours");
  return palette;
}

void Check(int status, const char* what) {
  if (status != GIF_OK) throw std::runtime_error(what);
}

}  // namespace

RgbPicture Filled(uint32_t width, uint32_t height, Rgb colour) {
  RgbPicture picture{width, height, {}};
  for (size_t pixel = 0; pixel < size_t{width} * height; ++pixel)
    picture.rgb.insert(picture.rgb.end(), colour.begin(), colour.end());
  return picture;
}

std::vector<uint8_t> EncodeAnimatedGif(uint32_t width, uint32_t height,
                                       const std::vector<GifFrame>& frames) {
  const std::vector<Rgb> palette = PaletteOf(frames);
  // Filled up with black to 256 entries, so the table takes the same room whatever the frames
  // hold; CutGif's offsets count on that.
  std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
  for (size_t i = 0; i < palette.size(); ++i)
    colours[i] = {palette[i][0], palette[i][1], palette[i][2]};
  std::vector<uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendBytes, &error);
  if (gif == nullptr) throw std::runtime_error("giflib could not start");
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  // Control extensions belong to GIF89. The version is written with the screen, so it has to be
  // chosen before.
  EGifSetGifVersion(gif, true);
  // The background index 0 is the first frame's first colour, often not black, so the disposal
  // tests can tell clearing to black from clearing to that colour.
  Check(EGifPutScreenDesc(gif, static_cast<int>(width), static_cast<int>(height), 8, 0, map),
        "giflib screen");
  for (const GifFrame& frame : frames) {
    GraphicsControlBlock control{};
    control.DisposalMode = frame.disposal;
    control.DelayTime = frame.delay;
    control.TransparentColor =
        frame.transparent ? IndexIn(palette, *frame.transparent) : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    // Has to come before the descriptor, as a control block applies to the image after it.
    Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension),
          "giflib extension");
    const RgbPicture& picture = frame.picture;
    // Not interlaced, so rows go out top down, and without a table of its own the frame uses the
    // shared one.
    Check(EGifPutImageDesc(gif, frame.left, frame.top, static_cast<int>(picture.width),
                           static_cast<int>(picture.height), false, nullptr),
          "giflib image");
    std::vector<GifPixelType> row(picture.width);
    for (uint32_t y = 0; y < picture.height; ++y) {
      for (uint32_t x = 0; x < picture.width; ++x)
        row[x] = IndexIn(palette, PixelAt(picture, size_t{y} * picture.width + x));
      Check(EGifPutLine(gif, row.data(), static_cast<int>(picture.width)), "giflib line");
    }
  }
  // giflib made its own copy with the screen, so this frees only ours.
  GifFreeMapObject(map);
  // Closing writes the trailer through AppendBytes, so `out` is complete only after it.
  EGifCloseFile(gif, &error);
  return out;
}

WebpFrame Opaque(const RgbPicture& picture, int milliseconds) {
  WebpFrame frame{picture.width, picture.height, {}, milliseconds};
  for (size_t pixel = 0; pixel < picture.rgb.size() / 3; ++pixel) {
    frame.rgba.insert(frame.rgba.end(), &picture.rgb[pixel * 3], &picture.rgb[pixel * 3] + 3);
    frame.rgba.push_back(255);
  }
  return frame;
}

std::vector<uint8_t> EncodeAnimatedWebp(const std::vector<WebpFrame>& frames) {
  // at() throws for an empty list. The first frame sets the canvas size, and libwebp refuses
  // frames of another size.
  const WebpFrame& first = frames.at(0);
  WebPAnimEncoderOptions options;
  WebPConfig config;
  if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config))
    throw std::runtime_error("libwebp options");
  config.lossless = 1;
  // Keeps the colour values under see-through pixels, which lossless coding may otherwise change.
  config.exact = 1;
  WebPAnimEncoder* encoder =
      WebPAnimEncoderNew(static_cast<int>(first.width), static_cast<int>(first.height), &options);
  if (encoder == nullptr) throw std::runtime_error("libwebp animation encoder");
  // When the current frame starts: durations of 1000, 200 and 200 give 0, 1000 and 1200.
  int timestamp = 0;
  for (const WebpFrame& frame : frames) {
    WebPPicture picture;
    WebPPictureInit(&picture);
    // Set before the import, which would otherwise convert the pixels to YUV and lose exact
    // colours.
    picture.use_argb = 1;
    picture.width = static_cast<int>(frame.width);
    picture.height = static_cast<int>(frame.height);
    const bool added =
        WebPPictureImportRGBA(&picture, frame.rgba.data(), static_cast<int>(frame.width) * 4) &&
        WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
    // Freed before the check, so a refused frame does not leave its pixels behind.
    WebPPictureFree(&picture);
    if (!added) throw std::runtime_error("libwebp frame");
    timestamp += frame.milliseconds;
  }
  WebPData data;
  WebPDataInit(&data);
  // The empty last frame carries the end time, which gives the real last frame its duration.
  const bool assembled = WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr) &&
                         WebPAnimEncoderAssemble(encoder, &data);
  WebPAnimEncoderDelete(encoder);
  if (!assembled) throw std::runtime_error("libwebp assemble");
  // Copied out first, as WebPDataClear frees the bytes.
  std::vector<uint8_t> out(data.bytes, data.bytes + data.size);
  WebPDataClear(&data);
  return out;
}

}  // namespace quillane::test
