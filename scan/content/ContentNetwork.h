#pragma once

#include <cstddef>
#include <vector>

#include "ContentKernels.h"
#include "ContentModel.h"

namespace quillane {

// The network as it runs: the layers with their batch normalisation, activation and padding
// folded into the convolutions, in order, each reading and writing numbered activation
// buffers a classifier owns.
struct ContentModel::Network {
  enum class StepKind { Pointwise, Convolution, Depthwise3x3, Add, AverageAll, Dense, Scale };
  // What a Scale step does to every value with its constant.
  enum class ScaleOp { Multiply, Subtract };

  struct Step {
    StepKind kind = StepKind::Pointwise;
    int input = 0;
    int secondInput = -1;  // Add's other term
    int output = 0;
    // For every kind: the input's and output's channels and sides (Dense and AverageAll
    // leave 1×1 outputs).
    ConvolutionShape shape{};
    Clamp clamp{};
    bool softmax = false;  // after the last Dense
    // A Pointwise whose output only the Depthwise3x3 after it reads: the two run as one.
    // Its output then has no buffer of its own (output is -1).
    bool expandsIntoNext = false;
    ScaleOp scaleOp = ScaleOp::Multiply;
    float scaleBy = 1.0f;
    std::vector<float> weights;
    std::vector<float> bias;
  };

  ContentCpuLevel level = ContentCpuLevel::V2;
  const ContentKernels* kernels = nullptr;
  std::vector<Step> steps;
  int inputBuffer = 0;  // the picture, channels first
  int outputBuffer = 0;
  int bufferCount = 0;
  size_t bufferFloats = 0;   // each buffer's size
  size_t scratchFloats = 0;  // the largest im2col matrix or depthwise scratch
};

}  // namespace quillane
