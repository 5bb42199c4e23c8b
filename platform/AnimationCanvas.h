#pragma once

#include <cstdint>
#include <vector>

#include "PictureDecoding.h"

namespace quillane {

// What becomes of a frame's area once it has been shown, before the next frame is drawn.
enum class FrameDisposal {
  Keep,        // left as drawn
  Background,  // cleared, as if nothing had been drawn there
  Previous,    // put back as it was before the frame
};

// A frame's place on the canvas, which it may overlap or miss altogether.
struct FrameArea {
  int64_t left = 0;
  int64_t top = 0;
  uint32_t width = 0;
  uint32_t height = 0;
};

// The picture an animation shows, built frame by frame as a browser builds it. What shows
// through where nothing has been drawn is black, as behind a transparent GIF pixel or WebP
// pixel: a page's colour is not the file's, and black is what every frame shows alike. The
// canvas's rows are made as frames first reach them, so a file that breaks off early never
// costs the memory of the size its header claims.
class AnimationCanvas {
 public:
  AnimationCanvas(uint32_t width, uint32_t height) : width_(width), height_(height) {}

  // Starts a frame over `area`, first doing to the last frame's area what its disposal asks.
  void BeginFrame(const FrameArea& area, FrameDisposal disposal);
  // Row `y` of the frame begun last: `area.width` pixels of R, G, B, A; a pixel whose alpha is
  // 0 leaves the canvas as it is, any other replaces it (GIF pixels are wholly one or other).
  void DrawRow(uint32_t y, const uint8_t* rgba);
  // Hands the canvas as it stands to `receiver`; false when no more pictures are wanted.
  bool HandOver(const FramePosition& position, PictureReceiver& receiver);

 private:
  // The part of an area on the canvas: columns [left, right), rows [top, bottom).
  struct Clip {
    uint32_t left = 0, top = 0, right = 0, bottom = 0;
  };
  Clip ClipOf(const FrameArea& area) const;
  uint8_t* RowAt(uint32_t y);
  void Dispose();

  uint32_t width_;
  uint32_t height_;
  std::vector<uint8_t> rgb_;  // the rows made so far; those below are black
  FrameArea area_;
  Clip clip_;
  FrameDisposal disposal_ = FrameDisposal::Keep;
  std::vector<uint8_t> underneath_;  // the clip's pixels before a frame to be put back
};

}  // namespace quillane
