/*
 * Collects the steps of a network in running order, then assigns the buffers they read and write.
 * Values are numbered as they are made: AddPicture makes value 0, and each later Add method checks
 * its inputs, prepares a step and returns the number of its result through AddStep. Finish comes
 * last: it works out how long each value is needed, joins suitable pairs of steps, shares buffers
 * between values and moves the steps into the network. What cannot be run is thrown as Unfit.
 */
#include "NetworkPlan.h"

#include <algorithm>

#include "ContentModel.h"
#include "ContentScores.h"

namespace quillane {
namespace {

using Network = ContentModel::Network;
using StepKind = Network::StepKind;

// Far above the largest activation of the networks run here (288 × 56 × 56), low enough for
// any int.
constexpr int64_t kLargestActivation = int64_t{1} << 23;

}  // namespace

// The picture has to be the first value, because Finish places value 0 in buffer 0, the network's
// input buffer.
int NetworkPlan::AddPicture() {
  if (!values_.empty()) throw Unfit("is a second input");
  values_.push_back({{3, kContentInputSide, kContentInputSide}});
  return 0;
}

const MapShape& NetworkPlan::Checked(int value) const {
  if (value < 0 || static_cast<size_t>(value) >= values_.size())
    throw Unfit("reads a value no earlier operation makes");
  return values_[value].shape;
}

// Null when no step made the value. The pointer leads into steps_, so use it before more steps are
// added or Finish moves them away.
Network::Step* NetworkPlan::StepComputing(int value) {
  Checked(value);
  return values_[value].step < 0 ? nullptr : &steps_[values_[value].step];
}

// Keeps stepInputs_ and stepOutputs_ parallel to steps_, which Finish relies on. Callers check
// their inputs through Checked first, so a step reads only values made before it and the order of
// adding is a valid order of running.
int NetworkPlan::AddStep(Network::Step step, std::vector<int> inputs, MapShape shape) {
  if (shape.channels <= 0 || shape.height <= 0 || shape.width <= 0 ||
      shape.Size() > kLargestActivation)
    throw Unfit("makes a map of a size this engine does not run");
  step.shape.outChannels = shape.channels;
  step.shape.outHeight = shape.height;
  step.shape.outWidth = shape.width;
  steps_.push_back(std::move(step));
  stepInputs_.push_back(std::move(inputs));
  values_.push_back({shape, static_cast<int>(steps_.size() - 1)});
  stepOutputs_.push_back(static_cast<int>(values_.size() - 1));
  return static_cast<int>(values_.size() - 1);
}

// For a depthwise convolution the filter count in c is ignored and the input's channel count is
// used. Weights arrive by tap, then input channel, then output channel, and are stored by output
// channel, then input channel, then tap.
int NetworkPlan::AddConvolution(int input, const Convolution& c, const std::vector<float>& weights,
                                std::vector<float> bias) {
  const MapShape in = Checked(input);
  if (c.kernel != 1 && c.kernel != 3) throw Unfit("has a kernel size this engine does not run");
  if (c.stride != 1 && c.stride != 2) throw Unfit("has strides this engine does not run");
  if (c.depthwise && c.kernel != 3) throw Unfit("is not 3×3 with one filter per channel");
  for (const int pad : {c.extra.top, c.extra.bottom, c.extra.left, c.extra.right})
    if (pad < 0 || pad > 8) throw Unfit("has a padding this engine does not run");
  const int channels = c.depthwise ? in.channels : c.filters;
  if (channels <= 0 || channels > (1 << 16))
    throw Unfit("has a number of filters this engine does not run");

  // Output sides and the zero rows and columns before the first, as TensorFlow counts them.
  const auto side = [&](int size, int before, int after, int& padBefore) {
    const int padded = size + before + after;
    int out = 0;
    padBefore = before;
    if (!c.samePadding) {
      if (padded < c.kernel) throw Unfit("is larger than its input");
      out = (padded - c.kernel) / c.stride + 1;
    } else {
      out = (padded + c.stride - 1) / c.stride;
      // The zeros still needed are halved rounding down, so an odd one goes after the input. Size
      // 224, kernel 3, stride 2 gives 112 outputs and (111 × 2 + 3 - 224) / 2 = 0 zeros before;
      // stride 1 gives 224 outputs and 2 / 2 = 1. The max covers a kernel smaller than its stride,
      // where the sum can be negative.
      padBefore += std::max((out - 1) * c.stride + c.kernel - padded, 0) / 2;
    }
    return out;
  };
  Network::Step step;
  step.clamp = c.clamp;
  MapShape out{channels, 0, 0};
  out.height = side(in.height, c.extra.top, c.extra.bottom, step.shape.padTop);
  out.width = side(in.width, c.extra.left, c.extra.right, step.shape.padLeft);
  step.shape.inChannels = in.channels;
  step.shape.inHeight = in.height;
  step.shape.inWidth = in.width;
  step.shape.kernel = c.kernel;
  step.shape.stride = c.stride;

  // The kernels want each output's row of weights whole.
  const size_t taps = static_cast<size_t>(c.kernel) * c.kernel;
  const int outPerTap = c.depthwise ? 1 : channels;
  // Has to precede the copy below, which indexes weights without further checks.
  if (weights.size() != taps * in.channels * outPerTap ||
      bias.size() != static_cast<size_t>(channels))
    throw Unfit("has weights of the wrong shape");
  const size_t rowLength = c.depthwise ? taps : taps * in.channels;
  step.weights.resize(rowLength * channels);
  for (size_t tap = 0; tap < taps; ++tap)
    for (int i = 0; i < in.channels; ++i)
      for (int o = 0; o < outPerTap; ++o) {
        // With 3×3 taps, 2 inputs and 4 outputs, tap 1, input 1, output 2 is read from (1 × 2 + 1)
        // × 4 + 2 = 14 and stored at 2 × 18 + 1 × 9 + 1 = 46.
        const float w = weights[(tap * in.channels + i) * outPerTap + o];
        if (c.depthwise) {
          step.weights[i * taps + tap] = w;
        } else {
          step.weights[o * rowLength + i * taps + tap] = w;
        }
      }
  step.bias = std::move(bias);

  const bool padded = c.extra.top || c.extra.bottom || c.extra.left || c.extra.right;
  if (c.depthwise) {
    step.kind = StepKind::Depthwise3x3;
    // AddStep fills in the output sides of step.shape only later, so the scratch is sized from a
    // copy that has them already.
    ConvolutionShape shape = step.shape;
    shape.outHeight = out.height;
    shape.outWidth = out.width;
    // The scratch is one size for the whole network, so it grows to the largest need of a single
    // step, not to the sum.
    scratchFloats_ = std::max(scratchFloats_, DepthwiseScratchFloats(shape));
  } else if (c.kernel == 1 && c.stride == 1 && !padded && out.height == in.height &&
             out.width == in.width) {
    step.kind = StepKind::Pointwise;
    scratchFloats_ = std::max(scratchFloats_, rowLength * kProductScratchPerInput);
  } else {
    step.kind = StepKind::Convolution;
    // Takes a row's length for each output position: a 3×3 kernel over 3 channels with a 112×112
    // result needs 27 × 12544 floats, besides the share for the product.
    scratchFloats_ = std::max(
        scratchFloats_,
        rowLength * (static_cast<size_t>(out.height) * out.width + kProductScratchPerInput));
  }
  return AddStep(std::move(step), {input}, out);
}

int NetworkPlan::AddSum(int a, int b) {
  const MapShape shape = Checked(a);
  // Shapes must match exactly; a smaller map is not stretched to fit.
  if (Checked(b) != shape) throw Unfit("adds maps of different shapes");
  Network::Step step;
  step.kind = StepKind::Add;
  step.shape = {shape.channels, shape.height, shape.width, 0, 0, 0, 0, 1, 0, 0};
  step.clamp = kNoClamp;
  return AddStep(std::move(step), {a, b}, shape);
}

int NetworkPlan::AddAverageAll(int input) {
  const MapShape in = Checked(input);
  Network::Step step;
  step.kind = StepKind::AverageAll;
  step.shape = {in.channels, in.height, in.width, 0, 0, 0, 0, 1, 0, 0};
  step.clamp = kNoClamp;
  // The 1×1 result is the flat form AddDense demands.
  return AddStep(std::move(step), {input}, {in.channels, 1, 1});
}

int NetworkPlan::AddDense(int input, const std::vector<float>& weights, std::vector<float> bias,
                          Clamp clamp) {
  const MapShape in = Checked(input);
  if (in.height != 1 || in.width != 1) throw Unfit("reads a map that is not flat");
  // The bias sets the number of units, so a layer without one must come with a bias of zeros.
  const int units = static_cast<int>(bias.size());
  if (units <= 0 || units > (1 << 16) || weights.size() != static_cast<size_t>(in.channels) * units)
    throw Unfit("has weights of the wrong shape");
  Network::Step step;
  step.kind = StepKind::Dense;
  step.clamp = clamp;
  step.shape = {in.channels, 1, 1, 0, 0, 0, 1, 1, 0, 0};
  step.weights.resize(weights.size());
  for (int i = 0; i < in.channels; ++i)
    for (int o = 0; o < units; ++o)
      step.weights[static_cast<size_t>(o) * in.channels + i] = weights[i * units + o];
  step.bias = std::move(bias);
  return AddStep(std::move(step), {input}, {units, 1, 1});
}

int NetworkPlan::AddScale(int input, Network::ScaleOp op, float constant) {
  const MapShape in = Checked(input);
  Network::Step step;
  step.kind = StepKind::Scale;
  step.shape = {in.channels, in.height, in.width, 0, 0, 0, 0, 1, 0, 0};
  step.clamp = kNoClamp;
  step.scaleOp = op;
  step.scaleBy = constant;
  return AddStep(std::move(step), {input}, in);
}

// Call once, after the last step: on success the steps have been moved out of the plan.
std::unique_ptr<Network> NetworkPlan::Finish(int output, ContentCpuLevel level) {
  if (values_.empty()) throw Unfit("has no input");
  Checked(output);
  const Value& result = values_[output];
  if (result.step < 0 || !steps_[result.step].softmax ||
      result.shape.Size() != static_cast<int64_t>(kContentClassCount))
    throw Unfit("does not end in a softmax over " + std::to_string(kContentClassCount) +
                " classes");

  // Each step writes a buffer no value still to be read holds; an Add may write over a term
  // nothing reads after it.
  for (size_t s = 0; s < steps_.size(); ++s)
    for (int v : stepInputs_[s]) values_[v].lastUse = static_cast<int>(s);
  // One past the last step, so the result's buffer is never handed to another value.
  values_[output].lastUse = static_cast<int>(steps_.size());
  std::vector<bool> unbuffered(values_.size(), false);
  for (size_t s = 0; s + 1 < steps_.size(); ++s) {
    const int value = stepOutputs_[s];
    // A pair is joined only if the depthwise comes directly after and is the last reader of the
    // expanded map. The network's output never qualifies, since its last use lies past the final
    // step.
    if (steps_[s].kind != StepKind::Pointwise || steps_[s + 1].kind != StepKind::Depthwise3x3 ||
        stepInputs_[s + 1][0] != value || values_[value].lastUse != static_cast<int>(s + 1))
      continue;
    // The expanded map is made group by group in the scratch, never whole.
    steps_[s].expandsIntoNext = true;
    unbuffered[value] = true;
    // The depthwise writes while the expansion still reads, group by group.
    Value& input = values_[stepInputs_[s][0]];
    input.lastUse = std::max(input.lastUse, static_cast<int>(s + 1));
    scratchFloats_ = std::max(scratchFloats_,
                              ExpandedDepthwiseScratchFloats(steps_[s].shape, steps_[s + 1].shape));
  }
  auto network = std::make_unique<Network>();
  std::vector<int> held{0};  // the value in each buffer
  std::vector<int> bufferOf(values_.size(), -1);
  bufferOf[0] = 0;
  for (size_t s = 0; s < steps_.size(); ++s) {
    const int now = static_cast<int>(s);
    Network::Step& step = steps_[s];
    step.input = bufferOf[stepInputs_[s][0]];
    if (stepInputs_[s].size() > 1) step.secondInput = bufferOf[stepInputs_[s][1]];
    if (unbuffered[stepOutputs_[s]]) {
      // No buffer is taken, and bufferOf stays -1 for this value, so the depthwise that follows
      // gets -1 as its input.
      step.output = -1;
      continue;
    }
    // A value last read by this very step is kept, so the output does not overwrite an input. In a
    // plain chain, step 0 reads buffer 0 and writes buffer 1; at step 1 the picture is released
    // and buffer 0 is written again.
    for (int& v : held)
      if (v >= 0 && values_[v].lastUse < now) v = -1;
    int buffer = -1;
    // Comes before the search for a free buffer, so a sum reuses the buffer of a term that ends
    // here, the first one if both do.
    if (step.kind == StepKind::Add)
      for (int v : stepInputs_[s])
        if (values_[v].lastUse == now && buffer < 0) buffer = bufferOf[v];
    for (size_t b = 0; b < held.size() && buffer < 0; ++b)
      if (held[b] < 0) buffer = static_cast<int>(b);
    // Nothing is free, as when a map waits for a later sum, so the network gets one more buffer.
    if (buffer < 0) {
      buffer = static_cast<int>(held.size());
      held.push_back(-1);
    }
    held[buffer] = stepOutputs_[s];
    bufferOf[stepOutputs_[s]] = buffer;
    step.output = buffer;
  }
  // All buffers share one size, that of the largest value stored whole; expanded maps made in the
  // scratch do not count.
  for (size_t v = 0; v < values_.size(); ++v)
    if (!unbuffered[v])
      network->bufferFloats =
          std::max(network->bufferFloats, static_cast<size_t>(values_[v].shape.Size()));
  network->level = level;
  network->kernels = &KernelsFor(level);
  network->steps = std::move(steps_);
  network->inputBuffer = 0;
  network->outputBuffer = bufferOf[output];
  network->bufferCount = static_cast<int>(held.size());
  network->scratchFloats = scratchFloats_;
  return network;
}

}  // namespace quillane
