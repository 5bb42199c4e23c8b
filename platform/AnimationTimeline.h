#pragma once

#include <cstdint>
#include <vector>

#include "PictureDecoding.h"

namespace quillane {

// How much of an animation is ever looked at: its first frames, as far as the first of these
// bounds. Each frame costs its pixels to decode, so a file of many small frames or of a few
// huge ones is judged by a bounded start rather than decoded for minutes.
inline constexpr uint32_t kMostAnimationFrames = 100'000;
inline constexpr uint64_t kMostAnimationPixels = 1'000'000'000;

// The frames of an animation, with how long each is shown, gathered before any is decoded so
// that the frames to judge can be spread over the whole of it.
class AnimationTimeline {
 public:
  // Whether one more frame, costing `pixels` to decode, stays within the bounds above.
  bool Admits(uint64_t pixels) const;
  // The next frame, admitted above, shown for `milliseconds` (0 where the file gives no time),
  // costing `pixels`.
  void Add(uint32_t milliseconds, uint64_t pixels);
  uint32_t FrameCount() const { return static_cast<uint32_t>(durations_.size()); }

  struct Pick {
    uint32_t index;
    FramePosition position;
  };
  // Up to `wanted` frames in order: those shown at the middles of `wanted` equal stretches of
  // the animation, by time where it times its frames, by frame count where it does not. A
  // frame shown at several middles is picked once. One frame alone is a still picture, without
  // a position.
  std::vector<Pick> Picks(int wanted) const;

 private:
  std::vector<uint32_t> durations_;
  uint64_t pixels_ = 0;
};

}  // namespace quillane
