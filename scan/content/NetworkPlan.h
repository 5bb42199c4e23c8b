#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ContentNetwork.h"

namespace quillane {

// A map's channels and sides.
struct MapShape {
  int channels = 0, height = 0, width = 0;
  int64_t Size() const { return int64_t{channels} * height * width; }
  bool operator==(const MapShape&) const = default;
};

// The network being read from a model file, whatever its format: the values it computes, the
// steps that compute them, and at the end the buffers each step reads and writes. The readers
// hand it what a layer or a node does; it lays weights out for the kernels and checks shapes.
class NetworkPlan {
 public:
  // An operation this engine cannot run as given; the reader names the layer or node.
  class Unfit : public std::runtime_error {
   public:
    explicit Unfit(const std::string& what) : std::runtime_error(what) {}
  };

  // Zero rows and columns around a convolution's input, besides those "same" padding adds.
  struct Padding {
    int top = 0, bottom = 0, left = 0, right = 0;
  };
  struct Convolution {
    int kernel = 1;
    int stride = 1;
    bool samePadding = false;  // TensorFlow's "same"; else "valid"
    Padding extra;
    bool depthwise = false;  // one 3×3 filter per channel
    int filters = 0;         // the output's channels, unless depthwise
    Clamp clamp{};
  };

  // The picture: 3 × kContentInputSide², value 0.
  int AddPicture();
  // Weights as TensorFlow keeps them: [ky][kx][in][out], [ky][kx][channel][1] for a depthwise.
  int AddConvolution(int input, const Convolution& convolution, const std::vector<float>& weights,
                     std::vector<float> bias);
  int AddSum(int a, int b);
  int AddAverageAll(int input);
  // Weights [in][out], as a Keras kernel or a MatMul's second operand.
  int AddDense(int input, const std::vector<float>& weights, std::vector<float> bias, Clamp clamp);
  int AddScale(int input, ContentModel::Network::ScaleOp op, float constant);

  const MapShape& ShapeOf(int value) const { return values_.at(value).shape; }
  // The step that computes `value`, for what a later layer folds into it; null for the picture.
  ContentModel::Network::Step* StepComputing(int value);

  // The network whose result is `output`, which must be a softmax over the classes.
  std::unique_ptr<ContentModel::Network> Finish(int output, ContentCpuLevel level);

  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr Clamp kNoClamp{-kInfinity, kInfinity};

 private:
  struct Value {
    MapShape shape;
    int step = -1;     // the step that computes it; -1 for the picture
    int lastUse = -1;  // the last step that reads it
  };
  int AddStep(ContentModel::Network::Step step, std::vector<int> inputs, MapShape shape);
  const MapShape& Checked(int value) const;

  std::vector<Value> values_;
  std::vector<ContentModel::Network::Step> steps_;
  std::vector<std::vector<int>> stepInputs_;  // values each step reads
  std::vector<int> stepOutputs_;
  size_t scratchFloats_ = 0;
};

}  // namespace quillane
