#include "NetworkBuilder.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>

#include "ContentScores.h"
#include "ModelError.h"

namespace quillane {
namespace {

using nlohmann::json;
using Network = ContentModel::Network;
using StepKind = Network::StepKind;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr Clamp kNoClamp{-kInfinity, kInfinity};
// Far above the network's largest activation (96 × 112 × 112), low enough for any int.
constexpr int64_t kLargestActivation = int64_t{1} << 23;

struct Shape {
  int channels = 0, height = 0, width = 0;
  int64_t Size() const { return int64_t{channels} * height * width; }
  bool operator==(const Shape&) const = default;
};

// One activation the network computes.
struct Value {
  Shape shape;
  int step = -1;          // the step that computes it; -1 for the picture
  std::string lastLayer;  // the last layer folded into that step
  bool foldable = false;  // whether batch normalisation or an activation can still be folded
  int lastUse = -1;       // the last step that reads it
};

// What a layer's name stands for: a value, with the zero padding a ZeroPadding2D put around
// it (kept for the convolution that reads it).
struct Ref {
  int value = 0;
  int padTop = 0, padBottom = 0, padLeft = 0, padRight = 0;
  bool Padded() const { return padTop || padBottom || padLeft || padRight; }
};

class Builder {
 public:
  Builder(const std::string& modelPath, WeightTensors tensors)
      : modelPath_(modelPath), tensors_(std::move(tensors)) {}

  void CountConsumers(const json& layers);
  void AddLayer(const json& layer);
  std::unique_ptr<Network> Finish(const json& config, ContentCpuLevel level);

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw ModelError(modelPath_ + ": layer '" + name_ + "' (" + class_ + ") " + what);
  }
  std::vector<std::string> InboundNames(const json& layer) const;
  const json& Config(const char* key) const;
  int Int(const char* key, int low, int high) const;
  int SquarePair(const char* key, int low, int high) const;
  bool Bool(const char* key) const;
  std::string String(const char* key) const;
  Clamp Activation(bool& softmax) const;
  void RequireChannelsLast() const;
  std::vector<float> Take(const std::string& weight, const std::vector<int64_t>& shape);

  const Ref& Input(size_t i) const { return refs_.at(inputs_.at(i)); }
  const Ref& PlainInput(size_t i) const;
  Value& Foldable();
  int AddStep(Network::Step step, std::vector<int> inputs, Shape shape, bool foldable);

  void Input();
  void ZeroPadding();
  void Convolution(bool depthwise);
  void BatchNormalization();
  void ReLU();
  void AddLayers();
  void AveragePooling(bool global);
  void Flatten();
  void Dense();

  const std::string modelPath_;
  WeightTensors tensors_;
  std::set<std::string, std::less<>> usedTensors_;
  std::map<std::string, int, std::less<>> consumers_;
  std::map<std::string, Ref, std::less<>> refs_;
  std::vector<Value> values_;
  std::vector<Network::Step> steps_;
  std::vector<std::vector<int>> stepInputs_;  // values each step reads
  std::vector<int> stepOutputs_;
  std::string inputLayer_;
  size_t scratchFloats_ = 0;

  // The layer being added.
  std::string name_, class_;
  const json* config_ = nullptr;
  std::vector<std::string> inputs_;
};

std::vector<std::string> Builder::InboundNames(const json& layer) const {
  std::vector<std::string> names;
  const json& nodes = layer.contains("inbound_nodes") ? layer["inbound_nodes"] : json::array();
  if (!nodes.is_array()) Fail("has inbound nodes that are not a list");
  if (nodes.empty()) return names;
  if (nodes.size() != 1 || !nodes[0].is_array())
    Fail("is called more than once, which this engine does not run");
  for (const json& entry : nodes[0]) {
    if (!entry.is_array() || entry.size() < 3 || !entry[0].is_string() || entry[1] != 0 ||
        entry[2] != 0)
      Fail("has an inbound node this engine does not read");
    names.push_back(entry[0].get<std::string>());
  }
  return names;
}

void Builder::CountConsumers(const json& layers) {
  for (const json& layer : layers) {
    name_ = layer.contains("name") && layer["name"].is_string() ? layer["name"].get<std::string>()
                                                                : std::string("?");
    class_ = "?";
    for (const std::string& input : InboundNames(layer)) ++consumers_[input];
  }
}

const json& Builder::Config(const char* key) const {
  if (!config_->contains(key)) Fail(std::string("has no ") + key);
  return (*config_)[key];
}

int Builder::Int(const char* key, int low, int high) const {
  const json& value = Config(key);
  if (!value.is_number_integer() || value.get<int64_t>() < low || value.get<int64_t>() > high)
    Fail(std::string("has a ") + key + " this engine does not run");
  return value.get<int>();
}

// A pair of equal sizes (a kernel's, strides, a pool's).
int Builder::SquarePair(const char* key, int low, int high) const {
  const json& value = Config(key);
  if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
      value[0] != value[1] || value[0].get<int64_t>() < low || value[0].get<int64_t>() > high)
    Fail(std::string("has a ") + key + " this engine does not run");
  return value[0].get<int>();
}

bool Builder::Bool(const char* key) const {
  const json& value = Config(key);
  if (!value.is_boolean()) Fail(std::string("has a ") + key + " that is not true or false");
  return value.get<bool>();
}

std::string Builder::String(const char* key) const {
  const json& value = Config(key);
  if (!value.is_string()) Fail(std::string("has a ") + key + " that is not a name");
  return value.get<std::string>();
}

Clamp Builder::Activation(bool& softmax) const {
  const std::string activation = String("activation");
  softmax = activation == "softmax";
  if (activation == "linear" || softmax) return kNoClamp;
  if (activation == "relu") return {0.0f, kInfinity};
  Fail("has the activation '" + activation + "', which this engine does not run");
}

void Builder::RequireChannelsLast() const {
  if (config_->contains("data_format") && (*config_)["data_format"] != "channels_last")
    Fail("is not channels_last");
}

std::vector<float> Builder::Take(const std::string& weight, const std::vector<int64_t>& shape) {
  const std::string full = name_ + "/" + weight;
  const auto found = tensors_.find(full);
  if (found == tensors_.end()) Fail("has no weight '" + full + "' in the manifest");
  if (found->second.shape != shape) Fail("has a weight '" + full + "' of the wrong shape");
  usedTensors_.insert(full);
  return found->second.values;
}

const Ref& Builder::PlainInput(size_t i) const {
  const Ref& ref = Input(i);
  if (ref.Padded()) Fail("reads a padded map, which only a convolution can");
  return ref;
}

// The value of the layer's one input, when what the layer does can be folded into the step
// that computes it: that step reads nothing else and the input is that step's last layer.
Value& Builder::Foldable() {
  const Ref& ref = PlainInput(0);
  Value& value = values_[ref.value];
  if (value.step < 0 || !value.foldable || value.lastLayer != inputs_[0] ||
      consumers_[inputs_[0]] != 1)
    Fail("does not follow a convolution or dense layer it can be folded into");
  return value;
}

int Builder::AddStep(Network::Step step, std::vector<int> inputs, Shape shape, bool foldable) {
  if (shape.channels <= 0 || shape.height <= 0 || shape.width <= 0 ||
      shape.Size() > kLargestActivation)
    Fail("makes a map of a size this engine does not run");
  step.shape.outChannels = shape.channels;
  step.shape.outHeight = shape.height;
  step.shape.outWidth = shape.width;
  steps_.push_back(std::move(step));
  stepInputs_.push_back(std::move(inputs));
  values_.push_back({shape, static_cast<int>(steps_.size() - 1), name_, foldable});
  stepOutputs_.push_back(static_cast<int>(values_.size() - 1));
  refs_[name_] = {static_cast<int>(values_.size() - 1)};
  return static_cast<int>(values_.size() - 1);
}

void Builder::AddLayer(const json& layer) {
  if (!layer.is_object() || !layer.contains("name") || !layer["name"].is_string() ||
      !layer.contains("class_name") || !layer["class_name"].is_string() ||
      !layer.contains("config") || !layer["config"].is_object())
    throw ModelError(modelPath_ + ": a layer lacks its name, class or configuration");
  name_ = layer["name"].get<std::string>();
  class_ = layer["class_name"].get<std::string>();
  config_ = &layer["config"];
  inputs_ = InboundNames(layer);
  if (refs_.count(name_)) Fail("has the name of an earlier layer");
  for (const std::string& input : inputs_)
    if (!refs_.count(input)) Fail("reads '" + input + "', which no earlier layer makes");
  const size_t wanted = class_ == "InputLayer" ? 0 : class_ == "Add" ? 2 : 1;
  if (inputs_.size() != wanted && !(class_ == "Add" && inputs_.size() > 2))
    Fail("has " + std::to_string(inputs_.size()) + " inputs");
  RequireChannelsLast();

  if (class_ == "InputLayer") {
    Input();
  } else if (class_ == "ZeroPadding2D") {
    ZeroPadding();
  } else if (class_ == "Conv2D") {
    Convolution(false);
  } else if (class_ == "DepthwiseConv2D") {
    Convolution(true);
  } else if (class_ == "BatchNormalization") {
    BatchNormalization();
  } else if (class_ == "ReLU") {
    ReLU();
  } else if (class_ == "Add") {
    AddLayers();
  } else if (class_ == "AveragePooling2D" || class_ == "GlobalAveragePooling2D") {
    AveragePooling(class_ == "GlobalAveragePooling2D");
  } else if (class_ == "Flatten") {
    Flatten();
  } else if (class_ == "Dropout") {
    refs_[name_] = PlainInput(0);  // nothing at inference
  } else if (class_ == "Dense") {
    Dense();
  } else {
    Fail("is of a kind this engine does not run");
  }
}

void Builder::Input() {
  const json& shape = Config("batch_input_shape");
  const json expected = {nullptr, kContentInputSide, kContentInputSide, 3};
  if (shape != expected) Fail("does not take 224×224 RGB pictures");
  if (!inputLayer_.empty()) Fail("is a second input");
  inputLayer_ = name_;
  values_.push_back({{3, kContentInputSide, kContentInputSide}, -1, name_, false});
  refs_[name_] = {static_cast<int>(values_.size() - 1)};
}

void Builder::ZeroPadding() {
  const json& padding = Config("padding");
  const auto side = [&](int row, int column) {
    if (!padding.is_array() || padding.size() != 2 || !padding[row].is_array() ||
        padding[row].size() != 2 || !padding[row][column].is_number_integer() ||
        padding[row][column].get<int64_t>() < 0 || padding[row][column].get<int64_t>() > 8)
      Fail("has a padding this engine does not run");
    return padding[row][column].get<int>();
  };
  Ref ref = PlainInput(0);
  ref.padTop = side(0, 0);
  ref.padBottom = side(0, 1);
  ref.padLeft = side(1, 0);
  ref.padRight = side(1, 1);
  refs_[name_] = ref;
}

void Builder::Convolution(bool depthwise) {
  const Ref ref = Input(0);
  const Shape in = values_[ref.value].shape;
  const int kernel = SquarePair("kernel_size", 1, 3);
  const int stride = SquarePair("strides", 1, 2);
  if (SquarePair("dilation_rate", 1, 1) != 1) Fail("is dilated");
  if (depthwise && (kernel != 3 || Int("depth_multiplier", 1, 1) != 1))
    Fail("is not 3×3 with one filter per channel");
  if (kernel == 2) Fail("has a kernel size this engine does not run");
  const std::string padding = String("padding");
  if (padding != "valid" && padding != "same") Fail("has an unknown padding");
  bool softmax = false;
  const Clamp clamp = Activation(softmax);
  if (softmax) Fail("ends in a softmax");
  const int channels = depthwise ? in.channels : Int("filters", 1, 1 << 16);

  // Output sides and the zero rows and columns before the first, as TensorFlow counts them.
  const auto side = [&](int size, int before, int after, int& padBefore) {
    const int padded = size + before + after;
    int out = 0;
    padBefore = before;
    if (padding == "valid") {
      if (padded < kernel) Fail("is larger than its input");
      out = (padded - kernel) / stride + 1;
    } else {
      out = (padded + stride - 1) / stride;
      padBefore += std::max((out - 1) * stride + kernel - padded, 0) / 2;
    }
    return out;
  };
  Network::Step step;
  step.clamp = clamp;
  Shape out{channels, 0, 0};
  out.height = side(in.height, ref.padTop, ref.padBottom, step.shape.padTop);
  out.width = side(in.width, ref.padLeft, ref.padRight, step.shape.padLeft);
  step.shape.inChannels = in.channels;
  step.shape.inHeight = in.height;
  step.shape.inWidth = in.width;
  step.shape.kernel = kernel;
  step.shape.stride = stride;

  // Keras keeps kernels as [ky][kx][in][out]; the kernels want each output's row whole.
  const std::vector<float> keras = Take(depthwise ? "depthwise_kernel" : "kernel",
                                        {kernel, kernel, in.channels, depthwise ? 1 : channels});
  const size_t taps = static_cast<size_t>(kernel) * kernel;
  const size_t rowLength = depthwise ? taps : taps * in.channels;
  step.weights.resize(rowLength * channels);
  for (size_t tap = 0; tap < taps; ++tap)
    for (int i = 0; i < in.channels; ++i)
      for (int o = 0; o < (depthwise ? 1 : channels); ++o) {
        const float w = keras[(tap * in.channels + i) * (depthwise ? 1 : channels) + o];
        if (depthwise) {
          step.weights[i * taps + tap] = w;
        } else {
          step.weights[o * rowLength + i * taps + tap] = w;
        }
      }
  step.bias = Bool("use_bias") ? Take("bias", {channels}) : std::vector<float>(channels, 0.0f);

  if (depthwise) {
    step.kind = StepKind::Depthwise3x3;
  } else if (kernel == 1 && stride == 1 && !ref.Padded() && out.height == in.height &&
             out.width == in.width) {
    step.kind = StepKind::Pointwise;
  } else {
    step.kind = StepKind::Convolution;
    scratchFloats_ = std::max(scratchFloats_, rowLength * out.height * out.width);
  }
  AddStep(std::move(step), {ref.value}, out, clamp.low == kNoClamp.low);
}

void Builder::BatchNormalization() {
  const json& axis = Config("axis");
  if (axis != -1 && axis != 3) Fail("does not normalise the channels");
  const json& epsilon = Config("epsilon");
  if (!epsilon.is_number() || epsilon.get<double>() < 0) Fail("has no usable epsilon");
  Value& value = Foldable();
  Network::Step& step = steps_[value.step];
  const int channels = value.shape.channels;
  const std::vector<float> gamma =
      Bool("scale") ? Take("gamma", {channels}) : std::vector<float>(channels, 1.0f);
  const std::vector<float> beta =
      Bool("center") ? Take("beta", {channels}) : std::vector<float>(channels, 0.0f);
  const std::vector<float> mean = Take("moving_mean", {channels});
  const std::vector<float> variance = Take("moving_variance", {channels});
  // (x − mean)·gamma/√(variance + ε) + beta, with x = w·in + bias, is w'·in + bias'.
  const size_t rowLength = step.weights.size() / channels;
  for (int c = 0; c < channels; ++c) {
    const double scale = gamma[c] / std::sqrt(variance[c] + epsilon.get<double>());
    for (size_t k = 0; k < rowLength; ++k) {
      float& w = step.weights[c * rowLength + k];
      w = static_cast<float>(w * scale);
    }
    step.bias[c] = static_cast<float>((step.bias[c] - mean[c]) * scale + beta[c]);
  }
  value.lastLayer = name_;
  refs_[name_] = refs_[inputs_[0]];
}

void Builder::ReLU() {
  float high = kInfinity;
  if (config_->contains("max_value") && !(*config_)["max_value"].is_null()) {
    const json& max = (*config_)["max_value"];
    if (!max.is_number() || max.get<double>() < 0) Fail("has an unusable max_value");
    high = max.get<float>();
  }
  for (const char* key : {"negative_slope", "threshold"})
    if (config_->contains(key) && (*config_)[key] != 0) Fail("is not a plain clamp");
  Value& value = Foldable();
  steps_[value.step].clamp = {0.0f, high};
  value.foldable = false;
  value.lastLayer = name_;
  refs_[name_] = refs_[inputs_[0]];
}

void Builder::AddLayers() {
  if (inputs_.size() != 2) Fail("adds more than two maps, which this engine does not run");
  const Ref a = PlainInput(0), b = PlainInput(1);
  const Shape shape = values_[a.value].shape;
  if (values_[b.value].shape != shape) Fail("adds maps of different shapes");
  Network::Step step;
  step.kind = StepKind::Add;
  step.shape = {shape.channels, shape.height, shape.width, 0, 0, 0, 0, 1, 0, 0};
  step.clamp = kNoClamp;
  AddStep(std::move(step), {a.value, b.value}, shape, false);
}

void Builder::AveragePooling(bool global) {
  const Ref ref = PlainInput(0);
  const Shape in = values_[ref.value].shape;
  if (!global) {
    const int pool = SquarePair("pool_size", 1, 1 << 16);
    const json& strides = Config("strides");
    if (pool != in.height || pool != in.width || String("padding") != "valid" ||
        !(strides.is_null() || strides == Config("pool_size")))
      Fail("does not average the whole map, which is all this engine does");
  }
  Network::Step step;
  step.kind = StepKind::AverageAll;
  step.shape = {in.channels, in.height, in.width, 0, 0, 0, 0, 1, 0, 0};
  step.clamp = kNoClamp;
  AddStep(std::move(step), {ref.value}, {in.channels, 1, 1}, false);
}

void Builder::Flatten() {
  const Ref ref = PlainInput(0);
  const Shape in = values_[ref.value].shape;
  // Channels first or last, a 1×1 map flattens the same.
  if (in.height != 1 || in.width != 1) Fail("flattens a map larger than 1×1");
  refs_[name_] = ref;
}

void Builder::Dense() {
  const Ref ref = PlainInput(0);
  const Shape in = values_[ref.value].shape;
  if (in.height != 1 || in.width != 1) Fail("reads a map that is not flat");
  const int units = Int("units", 1, 1 << 16);
  Network::Step step;
  step.kind = StepKind::Dense;
  step.clamp = Activation(step.softmax);
  step.shape = {in.channels, 1, 1, 0, 0, 0, 1, 1, 0, 0};
  const std::vector<float> keras = Take("kernel", {in.channels, units});
  step.weights.resize(keras.size());
  for (int i = 0; i < in.channels; ++i)
    for (int o = 0; o < units; ++o)
      step.weights[static_cast<size_t>(o) * in.channels + i] = keras[i * units + o];
  step.bias = Bool("use_bias") ? Take("bias", {units}) : std::vector<float>(units, 0.0f);
  const bool foldable = step.clamp.low == kNoClamp.low && !step.softmax;
  AddStep(std::move(step), {ref.value}, {units, 1, 1}, foldable);
}

std::unique_ptr<Network> Builder::Finish(const json& config, ContentCpuLevel level) {
  const auto only = [&](const char* key) {
    if (!config.contains(key) || !config[key].is_array() || config[key].size() != 1 ||
        !config[key][0].is_array() || config[key][0].empty() || !config[key][0][0].is_string())
      throw ModelError(modelPath_ + ": the model has not exactly one " + key);
    return config[key][0][0].get<std::string>();
  };
  if (only("input_layers") != inputLayer_ || inputLayer_.empty())
    throw ModelError(modelPath_ + ": the model's input is not its InputLayer");
  const std::string output = only("output_layers");
  const auto found = refs_.find(output);
  if (found == refs_.end() || found->second.Padded())
    throw ModelError(modelPath_ + ": the model's output '" + output + "' is no layer's");
  const int outputValue = found->second.value;
  const Value& result = values_[outputValue];
  if (result.step < 0 || !steps_[result.step].softmax ||
      result.shape.Size() != static_cast<int64_t>(kContentClassCount))
    throw ModelError(modelPath_ + ": the model does not end in a softmax over " +
                     std::to_string(kContentClassCount) + " classes");
  for (const auto& [name, tensor] : tensors_)
    if (!usedTensors_.count(name))
      throw ModelError(modelPath_ + ": the weight '" + name + "' belongs to no layer");

  // Each step writes a buffer no value still to be read holds; an Add may write over a term
  // nothing reads after it.
  for (size_t s = 0; s < steps_.size(); ++s)
    for (int v : stepInputs_[s]) values_[v].lastUse = static_cast<int>(s);
  values_[outputValue].lastUse = static_cast<int>(steps_.size());
  auto network = std::make_unique<Network>();
  std::vector<int> held{values_[0].step < 0 ? 0 : -1};  // the value in each buffer
  std::vector<int> bufferOf(values_.size(), -1);
  bufferOf[0] = 0;
  for (size_t s = 0; s < steps_.size(); ++s) {
    const int now = static_cast<int>(s);
    for (int& v : held)
      if (v >= 0 && values_[v].lastUse < now) v = -1;
    int buffer = -1;
    if (steps_[s].kind == StepKind::Add)
      for (int v : stepInputs_[s])
        if (values_[v].lastUse == now && buffer < 0) buffer = bufferOf[v];
    for (size_t b = 0; b < held.size() && buffer < 0; ++b)
      if (held[b] < 0) buffer = static_cast<int>(b);
    if (buffer < 0) {
      buffer = static_cast<int>(held.size());
      held.push_back(-1);
    }
    held[buffer] = stepOutputs_[s];
    bufferOf[stepOutputs_[s]] = buffer;
    Network::Step& step = steps_[s];
    step.input = bufferOf[stepInputs_[s][0]];
    if (stepInputs_[s].size() > 1) step.secondInput = bufferOf[stepInputs_[s][1]];
    step.output = buffer;
  }
  for (const Value& value : values_)
    network->bufferFloats =
        std::max(network->bufferFloats, static_cast<size_t>(value.shape.Size()));
  network->level = level;
  network->kernels = &KernelsFor(level);
  network->steps = std::move(steps_);
  network->inputBuffer = 0;
  network->outputBuffer = bufferOf[outputValue];
  network->bufferCount = static_cast<int>(held.size());
  network->scratchFloats = scratchFloats_;
  return network;
}

const json& ModelConfig(const json& model, const std::string& modelPath) {
  // TensorFlow.js writes the Keras model either whole or under model_config.
  if (!model.is_object() || !model.contains("modelTopology"))
    throw ModelError(modelPath + ": no modelTopology");
  const json* topology = &model["modelTopology"];
  if (topology->is_object() && topology->contains("model_config"))
    topology = &(*topology)["model_config"];
  if (!topology->is_object() || !topology->contains("class_name") ||
      ((*topology)["class_name"] != "Model" && (*topology)["class_name"] != "Functional") ||
      !topology->contains("config") || !(*topology)["config"].is_object() ||
      !(*topology)["config"].contains("layers") || !(*topology)["config"]["layers"].is_array())
    throw ModelError(modelPath + ": the topology is not a Keras functional model");
  return (*topology)["config"];
}

}  // namespace

std::unique_ptr<ContentModel::Network> BuildContentNetwork(std::string_view modelJson,
                                                           const std::string& modelPath,
                                                           const WeightsReader& read,
                                                           ContentCpuLevel level,
                                                           std::string& error) {
  try {
    const json model = json::parse(modelJson, nullptr, false);
    if (model.is_discarded()) throw ModelError(modelPath + ": not valid JSON");
    const json& config = ModelConfig(model, modelPath);
    Builder builder(
        modelPath,
        ReadWeights(model.contains("weightsManifest") ? model["weightsManifest"] : json(),
                    modelPath, read));
    builder.CountConsumers(config["layers"]);
    for (const json& layer : config["layers"]) builder.AddLayer(layer);
    return builder.Finish(config, level);
  } catch (const ModelError& e) {
    error = e.what();
  } catch (const std::bad_alloc&) {
    error = modelPath + ": too large to load";
  } catch (const std::exception& e) {
    error = modelPath + ": unreadable (" + e.what() + ")";
  }
  return nullptr;
}

}  // namespace quillane
