// The scratch the kernels need, the same at every processor level (so not in the kernels'
// objects, which share no code).

#include <algorithm>

#include "ContentKernels.h"

namespace quillane {

size_t DepthwiseScratchFloats(const ConvolutionShape& s) {
  // As ContentKernels.cpp lays them out: stride 1 pads to (outHeight + 2) × (outWidth + 2);
  // stride 2 keeps four parity planes of (outHeight + 1) × (outWidth + 1) and one padded row.
  const size_t height = s.outHeight, width = s.outWidth;
  if (s.stride == 1) return (height + 2) * (width + 2) + height * (width + 2);
  return 4 * (height + 1) * (width + 1) + height * (width + 1) + 2 * (width + 1);
}

int ExpansionGroup(int channels, int area) {
  // About 256 KB of expanded maps, in whole blocks of the products' six output channels.
  constexpr int kGroupFloats = 65536;
  return std::min(channels, std::max(6, kGroupFloats / std::max(area, 1) / 6 * 6));
}

size_t ExpandedDepthwiseScratchFloats(const ConvolutionShape& expansion,
                                      const ConvolutionShape& depthwise) {
  const size_t area = static_cast<size_t>(expansion.inHeight) * expansion.inWidth;
  const size_t group = ExpansionGroup(expansion.outChannels, static_cast<int>(area));
  return group * area + static_cast<size_t>(expansion.inChannels) * kProductScratchPerInput +
         DepthwiseScratchFloats(depthwise);
}

}  // namespace quillane
