/*
 * Composes animation frames on an RGB canvas of three bytes per pixel. BeginFrame first settles
 * the previous frame's disposal, DrawRow then paints the new one, and HandOver sends the whole
 * canvas to a receiver.
 */
#include "AnimationCanvas.h"

#include <algorithm>
#include <cstring>

namespace quillane {

// On a canvas 100 wide, left 90 and width 20 give columns 90 to 100, the right edge excluded.
AnimationCanvas::Clip AnimationCanvas::ClipOf(const FrameArea& area) const {
  const auto clamp = [](int64_t value, uint32_t side) {
    return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, side));
  };
  return Clip{clamp(area.left, width_), clamp(area.top, height_),
              clamp(area.left + area.width, width_), clamp(area.top + area.height, height_)};
}

// Grows the buffer only down to row y; growing can move it, so earlier row pointers must not be
// kept.
uint8_t* AnimationCanvas::RowAt(uint32_t y) {
  const size_t stride = size_t{width_} * 3;
  if (rgb_.size() < (size_t{y} + 1) * stride) rgb_.resize((size_t{y} + 1) * stride);
  return rgb_.data() + y * stride;
}

void AnimationCanvas::Dispose() {
  const size_t span = size_t{clip_.right - clip_.left} * 3;
  if (disposal_ == FrameDisposal::Keep || span == 0) return;
  for (uint32_t y = clip_.top; y < clip_.bottom; ++y) {
    uint8_t* row = RowAt(y) + size_t{clip_.left} * 3;
    if (disposal_ == FrameDisposal::Background)
      std::memset(row, 0, span);
    else
      std::memcpy(row, underneath_.data() + (y - clip_.top) * span, span);
  }
}

void AnimationCanvas::BeginFrame(const FrameArea& area, FrameDisposal disposal) {
  // Must come first: it needs the clip, disposal and saved pixels that are overwritten below.
  Dispose();
  area_ = area;
  clip_ = ClipOf(area);
  disposal_ = disposal;
  underneath_.clear();
  if (disposal != FrameDisposal::Previous) return;
  const size_t span = size_t{clip_.right - clip_.left} * 3;
  for (uint32_t y = clip_.top; y < clip_.bottom && span > 0; ++y) {
    const uint8_t* row = RowAt(y) + size_t{clip_.left} * 3;
    underneath_.insert(underneath_.end(), row, row + span);
  }
}

void AnimationCanvas::DrawRow(uint32_t y, const uint8_t* rgba) {
  const int64_t canvasY = area_.top + y;
  if (canvasY < clip_.top || canvasY >= clip_.bottom || clip_.left >= clip_.right) return;
  uint8_t* out = RowAt(static_cast<uint32_t>(canvasY));
  for (uint32_t x = clip_.left; x < clip_.right; ++x) {
    // x counts canvas columns, while the row starts at the frame's left edge.
    const uint8_t* pixel = rgba + (x - area_.left) * 4;
    // Alpha 0 keeps the canvas pixel; other values replace it without blending.
    if (pixel[3] != 0) std::memcpy(out + size_t{x} * 3, pixel, 3);
  }
}

bool AnimationCanvas::HandOver(const FramePosition& position, PictureReceiver& receiver) {
  receiver.Begin(width_, height_, Orientation::TopLeft);
  const size_t stride = size_t{width_} * 3;
  const std::vector<uint8_t> black(stride, 0);
  // Rows beyond the grown buffer go out black.
  for (uint32_t y = 0; y < height_; ++y)
    receiver.Row((y + 1) * stride <= rgb_.size() ? rgb_.data() + y * stride : black.data());
  return receiver.End(position);
}

}  // namespace quillane
