/*
 * Runs a content network over one prepared picture and returns its class scores. The constructor
 * sizes a single set of buffers for the largest of the given models; Classify picks a model by
 * index, reorders the input into planes, executes the network's steps in order through its kernel
 * table and copies the scores out. Each call overwrites the shared buffers, so one classifier must
 * not run two calls at the same time.
 */
#include <algorithm>
#include <cmath>

#include "ContentModel.h"
#include "ContentNetwork.h"

namespace quillane {
namespace {

// One rounding per value, as TensorFlow's Mul and Sub round.
void Scale(ContentModel::Network::ScaleOp op, float by, const float* in, size_t count, float* out) {
  if (op == ContentModel::Network::ScaleOp::Multiply) {
    for (size_t i = 0; i < count; ++i) out[i] = in[i] * by;
  } else {
    for (size_t i = 0; i < count; ++i) out[i] = in[i] - by;
  }
}

}  // namespace

// Nothing here is cleared between calls, so a step may read only what the input copy or an earlier
// step of the same call has written.
struct ContentClassifier::Buffers {
  std::vector<std::vector<float>> activations;
  std::vector<float> scratch;
};

ContentClassifier::ContentClassifier(std::shared_ptr<const ContentModel> model)
    : ContentClassifier(std::vector<std::shared_ptr<const ContentModel>>{std::move(model)}) {}

ContentClassifier::ContentClassifier(std::vector<std::shared_ptr<const ContentModel>> models)
    : models_(std::move(models)), buffers_(std::make_unique<Buffers>()) {
  // A network reads and writes only the buffers it numbers, each within its own size: one set
  // as large as the largest network's serves all of them, one after the other.
  int count = 0;
  size_t floats = 0;
  size_t scratch = 0;
  for (const auto& model : models_) {
    const ContentModel::Network& network = model->network();
    count = std::max(count, network.bufferCount);
    floats = std::max(floats, network.bufferFloats);
    scratch = std::max(scratch, network.scratchFloats);
  }
  // The maxima are taken separately: models needing 3 buffers of 100 floats and 5 of 60 share 5
  // buffers of 100. With no models nothing is allocated, and at() in Classify then throws.
  buffers_->activations.assign(count, std::vector<float>(floats));
  buffers_->scratch.resize(scratch);
}

// Defined here, where Buffers is complete, because the unique_ptr that owns it must be able to
// delete it.
ContentClassifier::~ContentClassifier() = default;

ContentScores ContentClassifier::Classify(const float* input, size_t model) {
  using StepKind = ContentModel::Network::StepKind;
  const ContentModel::Network& network = models_.at(model)->network();
  const ContentKernels& kernels = *network.kernels;
  std::vector<std::vector<float>>& buffers = buffers_->activations;

  // The picture comes pixel by pixel; the network reads it plane by plane.
  constexpr size_t kArea = size_t{kContentInputSide} * kContentInputSide;
  float* planes = buffers[network.inputBuffer].data();
  // The second value of pixel 5, input[16], goes to planes[kArea + 5].
  for (size_t p = 0; p < kArea; ++p)
    for (size_t c = 0; c < 3; ++c) planes[c * kArea + p] = input[p * 3 + c];

  for (size_t i = 0; i < network.steps.size(); ++i) {
    const ContentModel::Network::Step& step = network.steps[i];
    const ConvolutionShape& s = step.shape;
    const float* in = buffers[step.input].data();
    float* out = step.output >= 0 ? buffers[step.output].data() : nullptr;
    switch (step.kind) {
      case StepKind::Pointwise:
        // The fused kernel runs this expansion and the depthwise step after it in one go, writing
        // the result to the latter's output. Advancing i keeps the loop from running that step
        // again, so a flagged step must have a successor.
        if (step.expandsIntoNext) {
          const ContentModel::Network::Step& next = network.steps[++i];
          kernels.expandedDepthwise3x3(s, in, step.weights.data(), step.bias.data(), step.clamp,
                                       next.shape, next.weights.data(), next.bias.data(),
                                       next.clamp, buffers_->scratch.data(),
                                       buffers[next.output].data());
          break;
        }
        kernels.pointwise(in, s.inChannels, s.inHeight * s.inWidth, step.weights.data(),
                          step.bias.data(), s.outChannels, step.clamp, buffers_->scratch.data(),
                          out);
        break;
      case StepKind::Convolution:
        kernels.convolution(s, in, step.weights.data(), step.bias.data(), step.clamp,
                            buffers_->scratch.data(), out);
        break;
      case StepKind::Depthwise3x3:
        kernels.depthwise3x3(s, in, step.weights.data(), step.bias.data(), step.clamp,
                             buffers_->scratch.data(), out);
        break;
      case StepKind::Add:
        kernels.add(in, buffers[step.secondInput].data(),
                    static_cast<size_t>(s.inChannels) * s.inHeight * s.inWidth, out);
        break;
      case StepKind::AverageAll:
        kernels.averageAll(in, s.inChannels, s.inHeight * s.inWidth, out);
        break;
      case StepKind::Dense:
        kernels.dense(in, s.inChannels, step.weights.data(), step.bias.data(), s.outChannels,
                      step.clamp, out);
        break;
      case StepKind::Scale:
        Scale(step.scaleOp, step.scaleBy, in,
              static_cast<size_t>(s.inChannels) * s.inHeight * s.inWidth, out);
        break;
    }
    if (step.softmax) {
      // As TensorFlow.js: shifted by the largest logit, exponentials in double precision.
      float largest = out[0];
      for (int i = 1; i < s.outChannels; ++i) largest = std::max(largest, out[i]);
      double sum = 0;
      for (int i = 0; i < s.outChannels; ++i) {
        out[i] = static_cast<float>(std::exp(static_cast<double>(out[i] - largest)));
        sum += out[i];
      }
      // For finite logits the shifted maximum is 0, so no exponential exceeds 1 and the sum is at
      // least 1: nothing overflows or divides by zero. Logits 2, 1, 0 become 1, 0.368, 0.135 and,
      // divided by 1.503, about 0.665, 0.245, 0.090.
      for (int i = 0; i < s.outChannels; ++i) out[i] = static_cast<float>(out[i] / sum);
    }
  }

  ContentScores scores{};
  const float* result = buffers[network.outputBuffer].data();
  for (size_t i = 0; i < kContentClassCount; ++i) scores[i] = result[i];
  return scores;
}

}  // namespace quillane
