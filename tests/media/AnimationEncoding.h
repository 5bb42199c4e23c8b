#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "PictureDecoding.h"

namespace quillane::test {

using Rgb = std::array<uint8_t, 3>;

// A picture of one colour.
RgbPicture Filled(uint32_t width, uint32_t height, Rgb colour);

// One frame of a GIF: its pixels, where they go on the screen, and its graphic control
// extension.
struct GifFrame {
  explicit GifFrame(RgbPicture picture, int delay = 0, int left = 0, int top = 0, int disposal = 0,
                    std::optional<Rgb> transparent = std::nullopt)
      : picture(std::move(picture)),
        delay(delay),
        left(left),
        top(top),
        disposal(disposal),
        transparent(transparent) {}

  RgbPicture picture;
  int delay;  // hundredths of a second
  int left;   // the place on the screen
  int top;
  int disposal;                    // 0 to 3, as stored
  std::optional<Rgb> transparent;  // pixels of this colour are stored see-through
};

// A GIF89a of these frames on a screen of `width` x `height`, with one palette of every
// colour the frames use (at most 256).
std::vector<uint8_t> EncodeAnimatedGif(uint32_t width, uint32_t height,
                                       const std::vector<GifFrame>& frames);

// One frame of an animated WebP: the whole canvas as it is to be shown, R, G, B, A.
struct WebpFrame {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;
  int milliseconds = 0;
};

WebpFrame Opaque(const RgbPicture& picture, int milliseconds);

// An animated, lossless WebP of these frames (libwebpmux's animation encoder).
std::vector<uint8_t> EncodeAnimatedWebp(const std::vector<WebpFrame>& frames);

}  // namespace quillane::test
