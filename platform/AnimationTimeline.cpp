#include "AnimationTimeline.h"

#include <algorithm>

namespace quillane {
namespace {

// Browsers show a frame timed at 10 ms or less for 100 ms: files made for them count on it,
// and so do their lengths.
uint32_t ShownFor(uint32_t milliseconds) { return milliseconds <= 10 ? 100 : milliseconds; }

}  // namespace

bool AnimationTimeline::Admits(uint64_t pixels) const {
  return durations_.size() < kMostAnimationFrames && pixels <= kMostAnimationPixels - pixels_;
}

void AnimationTimeline::Add(uint32_t milliseconds, uint64_t pixels) {
  durations_.push_back(milliseconds);
  pixels_ += pixels;
}

std::vector<AnimationTimeline::Pick> AnimationTimeline::Picks(int wanted) const {
  const auto count = static_cast<uint64_t>(durations_.size());
  if (count == 0 || wanted <= 0) return {};
  if (count == 1) return {Pick{0, FramePosition{}}};
  const bool timed = std::any_of(durations_.begin(), durations_.end(),
                                 [](uint32_t milliseconds) { return milliseconds > 0; });
  // Where each frame starts, in milliseconds, and where the last one ends.
  std::vector<uint64_t> starts(count + 1, 0);
  for (uint64_t i = 0; i < count; ++i)
    starts[i + 1] = starts[i] + (timed ? ShownFor(durations_[i]) : 1);

  std::vector<Pick> picks;
  for (uint64_t stretch = 0; stretch < static_cast<uint64_t>(wanted); ++stretch) {
    const uint64_t middle = starts[count] * (2 * stretch + 1) / (2 * uint64_t(wanted));
    const auto index = static_cast<uint32_t>(
        std::upper_bound(starts.begin(), starts.end() - 1, middle) - starts.begin() - 1);
    if (!picks.empty() && picks.back().index == index) continue;
    FramePosition position;
    position.index = index;
    if (timed) position.seconds = static_cast<double>(starts[index]) / 1000;
    picks.push_back(Pick{index, position});
  }
  return picks;
}

}  // namespace quillane
