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

// The network's arithmetic, built once per processor level (ContentKernels.cpp compiled
// twice). Every tensor is channels first; weights are laid out as NetworkBuilder leaves them.
struct ContentKernels {
  // out[o][p] = clamp(Σi w[o][i]·in[i][p] + bias[o]) over `area` positions p.
  void (*pointwise)(const float* in, int inChannels, int area, const float* w, const float* bias,
                    int outChannels, Clamp clamp, float* out);
  // Any square convolution, through im2col into `scratch` (inChannels·kernel²·out area
  // floats); w[o][(i·kernel + ky)·kernel + kx].
  void (*convolution)(const ConvolutionShape& shape, const float* in, const float* w,
                      const float* bias, Clamp clamp, float* scratch, float* out);
  // 3×3, one filter per channel: w[c][ky·3 + kx].
  void (*depthwise3x3)(const ConvolutionShape& shape, const float* in, const float* w,
                       const float* bias, Clamp clamp, float* out);
  // out = a + b; out may be a or b.
  void (*add)(const float* a, const float* b, size_t count, float* out);
  // The mean of each channel's `area` values.
  void (*averageAll)(const float* in, int channels, int area, float* out);
  // out[o] = clamp(Σi w[o][i]·in[i] + bias[o]).
  void (*dense)(const float* in, int inputs, const float* w, const float* bias, int outputs,
                Clamp clamp, float* out);
};

// The kernels built for each level; call only those ProcessorRuns(level) allows.
const ContentKernels& KernelsForv2();
const ContentKernels& KernelsForv3();
const ContentKernels& KernelsFor(ContentCpuLevel level);

}  // namespace quillane
