#pragma once

#include <cstddef>

#include "ContentCpuLevel.h"

namespace quillane {

// Bounds every output value is clamped to after its bias: none, ReLU or ReLU6.
struct Clamp {
  float low;
  float high;
};

// A convolution's geometry, channels first: input channels × inHeight × inWidth, output
// channels × outHeight × outWidth; the zero padding before the first row and column.
struct ConvolutionShape {
  int inChannels, inHeight, inWidth;
  int outChannels, outHeight, outWidth;
  int kernel, stride, padTop, padLeft;
};

// The scratch a product needs for each of its inputs (each depth step) at any level.
constexpr int kProductScratchPerInput = 40;

// The network's arithmetic, built once per processor level (ContentKernels.cpp compiled
// twice). Every tensor is channels first; weights are laid out as NetworkBuilder leaves them.
struct ContentKernels {
  // out[o][p] = clamp(Σi w[o][i]·in[i][p] + bias[o]) over `area` positions p; `scratch`
  // holds inChannels·kProductScratchPerInput floats.
  void (*pointwise)(const float* in, int inChannels, int area, const float* w, const float* bias,
                    int outChannels, Clamp clamp, float* scratch, float* out);
  // Any square convolution, through im2col into `scratch` (inChannels·kernel²·(out area +
  // kProductScratchPerInput) floats); w[o][(i·kernel + ky)·kernel + kx].
  void (*convolution)(const ConvolutionShape& shape, const float* in, const float* w,
                      const float* bias, Clamp clamp, float* scratch, float* out);
  // 3×3, one filter per channel: w[c][ky·3 + kx]; `scratch` holds
  // DepthwiseScratchFloats(shape) floats.
  void (*depthwise3x3)(const ConvolutionShape& shape, const float* in, const float* w,
                       const float* bias, Clamp clamp, float* scratch, float* out);
  // A pointwise expansion (in → in channels × outChannels, 1×1) straight into a depthwise 3×3
  // over its output, a group of channels at a time so that the expanded map never leaves the
  // cache whole. `scratch` holds ExpandedDepthwiseScratchFloats(expansion, depthwise) floats.
  void (*expandedDepthwise3x3)(const ConvolutionShape& expansion, const float* in,
                               const float* expansionWeights, const float* expansionBias,
                               Clamp expansionClamp, const ConvolutionShape& depthwise,
                               const float* w, const float* bias, Clamp clamp, float* scratch,
                               float* out);
  // out = a + b; out may be a or b.
  void (*add)(const float* a, const float* b, size_t count, float* out);
  // The mean of each channel's `area` values.
  void (*averageAll)(const float* in, int channels, int area, float* out);
  // out[o] = clamp(Σi w[o][i]·in[i] + bias[o]).
  void (*dense)(const float* in, int inputs, const float* w, const float* bias, int outputs,
                Clamp clamp, float* out);
};

// The scratch a depthwise convolution of this shape needs: one channel's input with its zero
// border, and its output before the border columns are dropped.
size_t DepthwiseScratchFloats(const ConvolutionShape& shape);

// The channels an expansion into a depthwise convolution computes at a time over `area`
// positions, and the scratch it needs: that group's maps, the product's and the depthwise's.
int ExpansionGroup(int channels, int area);
size_t ExpandedDepthwiseScratchFloats(const ConvolutionShape& expansion,
                                      const ConvolutionShape& depthwise);

// The kernels built for each level; call only those ProcessorRuns(level) allows.
const ContentKernels& KernelsForv2();
const ContentKernels& KernelsForv3();
const ContentKernels& KernelsFor(ContentCpuLevel level);

}  // namespace quillane
