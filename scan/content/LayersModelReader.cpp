/*
 * Builds a network from a Keras functional model in JSON, with its weights in a separate map.
 * Layers are added in the order of the file, so each must come after those it reads. A batch
 * normalisation or ReLU adds no step: it is folded into the weights, bias or clamp of the step
 * before it. A zero padding waits in its Ref until a convolution takes it. refs_ maps layer names
 * to values, folding_ says what a value's step can still absorb, and consumers_, counted before
 * the first layer is added, shows whether another layer reads the value too.
 */
#include <cmath>
#include <map>
#include <set>

#include "ModelError.h"
#include "ModelReaders.h"
#include "NetworkPlan.h"

namespace quillane {
namespace {

using nlohmann::json;
using Network = ContentModel::Network;
constexpr float kInfinity = NetworkPlan::kInfinity;
constexpr Clamp kNoClamp = NetworkPlan::kNoClamp;

// What a layer's name stands for: a value, with the zero padding a ZeroPadding2D put around
// it (kept for the convolution that reads it).
struct Ref {
  int value = 0;
  NetworkPlan::Padding pad;
  bool Padded() const { return pad.top || pad.bottom || pad.left || pad.right; }
};

// What a later batch normalisation or activation may fold into the step that made a value.
struct Foldability {
  std::string lastLayer;  // the last layer folded into that step
  bool foldable = false;  // whether batch normalisation or an activation can still be folded
};

class LayersReader {
 public:
  LayersReader(const std::string& modelPath, WeightTensors tensors)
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
  Network::Step& Foldable();
  void Made(int value, bool foldable);

  void Dispatch();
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
  // Keyed by the plan's value, not by layer name, since layers folded into one step share its
  // value.
  std::map<int, Foldability> folding_;
  NetworkPlan plan_;
  std::string inputLayer_;

  // The layer being added.
  std::string name_, class_;
  const json* config_ = nullptr;
  std::vector<std::string> inputs_;
};

// [[["conv1", 0, 0, {}]]] gives {"conv1"}, and the empty list of an InputLayer gives none. The two
// zeros pick the first call and the first output of the layer that is read; other indices are
// refused.
std::vector<std::string> LayersReader::InboundNames(const json& layer) const {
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

// Runs over all layers before the first AddLayer, because Foldable has to know of readers that
// come later in the file. A missing name passes here as "?" and is refused by AddLayer.
void LayersReader::CountConsumers(const json& layers) {
  for (const json& layer : layers) {
    name_ = layer.contains("name") && layer["name"].is_string() ? layer["name"].get<std::string>()
                                                                : std::string("?");
    class_ = "?";
    for (const std::string& input : InboundNames(layer)) ++consumers_[input];
  }
}

const json& LayersReader::Config(const char* key) const {
  if (!config_->contains(key)) Fail(std::string("has no ") + key);
  return (*config_)[key];
}

// Both bounds are allowed values. They are checked on the 64-bit integer, so the narrowing to int
// below loses nothing.
int LayersReader::Int(const char* key, int low, int high) const {
  const json& value = Config(key);
  if (!value.is_number_integer() || value.get<int64_t>() < low || value.get<int64_t>() > high)
    Fail(std::string("has a ") + key + " this engine does not run");
  return value.get<int>();
}

// A pair of equal sizes (a kernel's, strides, a pool's).
int LayersReader::SquarePair(const char* key, int low, int high) const {
  // [2, 2] gives 2, while [2, 1] is refused, as the plan takes a single size for both directions.
  const json& value = Config(key);
  if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
      value[0] != value[1] || value[0].get<int64_t>() < low || value[0].get<int64_t>() > high)
    Fail(std::string("has a ") + key + " this engine does not run");
  return value[0].get<int>();
}

bool LayersReader::Bool(const char* key) const {
  const json& value = Config(key);
  if (!value.is_boolean()) Fail(std::string("has a ") + key + " that is not true or false");
  return value.get<bool>();
}

std::string LayersReader::String(const char* key) const {
  const json& value = Config(key);
  if (!value.is_string()) Fail(std::string("has a ") + key + " that is not a name");
  return value.get<std::string>();
}

// A softmax is no clamp: it is reported through `softmax`, next to kNoClamp, and the caller
// decides. Convolution refuses it, Dense sets it on its step.
Clamp LayersReader::Activation(bool& softmax) const {
  const std::string activation = String("activation");
  softmax = activation == "softmax";
  if (activation == "linear" || softmax) return kNoClamp;
  if (activation == "relu") return {0.0f, kInfinity};
  Fail("has the activation '" + activation + "', which this engine does not run");
}

void LayersReader::RequireChannelsLast() const {
  if (config_->contains("data_format") && (*config_)["data_format"] != "channels_last")
    Fail("is not channels_last");
}

// Weights are named after their layer, as in "conv1/kernel". The result is a copy, so folding into
// a step's weights leaves tensors_ as it was.
std::vector<float> LayersReader::Take(const std::string& weight,
                                      const std::vector<int64_t>& shape) {
  const std::string full = name_ + "/" + weight;
  const auto found = tensors_.find(full);
  if (found == tensors_.end()) Fail("has no weight '" + full + "' in the manifest");
  if (found->second.shape != shape) Fail("has a weight '" + full + "' of the wrong shape");
  usedTensors_.insert(full);
  return found->second.values;
}

// A pending padding has not been applied: the value is still the unpadded map, and a layer that
// ignored `pad` would compute from the wrong one.
const Ref& LayersReader::PlainInput(size_t i) const {
  const Ref& ref = Input(i);
  if (ref.Padded()) Fail("reads a padded map, which only a convolution can");
  return ref;
}

// The step that computes the layer's one input, when what the layer does can be folded into
// it: that step reads nothing else and the input is that step's last layer.
Network::Step& LayersReader::Foldable() {
  // On success the layer takes over the step: its name becomes one more for the same value and the
  // last one folded in. Along conv, bn, relu the last layer goes from conv to bn to relu, and relu
  // may fold because its input is bn. With a second reader of the input, folding would alter what
  // that reader gets, so the count must be 1.
  const Ref& ref = PlainInput(0);
  const auto folding = folding_.find(ref.value);
  Network::Step* step = plan_.StepComputing(ref.value);
  if (!step || folding == folding_.end() || !folding->second.foldable ||
      folding->second.lastLayer != inputs_[0] || consumers_[inputs_[0]] != 1)
    Fail("does not follow a convolution or dense layer it can be folded into");
  folding->second.lastLayer = name_;
  refs_[name_] = ref;
  return *step;
}

// For layers that add a step of their own. `foldable` must be false where the step ends in an
// activation or has no weights to fold into, as with a sum or an average.
void LayersReader::Made(int value, bool foldable) {
  folding_[value] = {name_, foldable};
  refs_[name_] = {value, {}};
}

void LayersReader::AddLayer(const json& layer) {
  if (!layer.is_object() || !layer.contains("name") || !layer["name"].is_string() ||
      !layer.contains("class_name") || !layer["class_name"].is_string() ||
      !layer.contains("config") || !layer["config"].is_object())
    throw ModelError(modelPath_ + ": a layer lacks its name, class or configuration");
  name_ = layer["name"].get<std::string>();
  class_ = layer["class_name"].get<std::string>();
  config_ = &layer["config"];
  inputs_ = InboundNames(layer);
  if (refs_.count(name_)) Fail("has the name of an earlier layer");
  // Each layer leaves a Ref under its name once added, so an input not found here is either
  // missing or listed later, and both are refused.
  for (const std::string& input : inputs_)
    if (!refs_.count(input)) Fail("reads '" + input + "', which no earlier layer makes");
  const size_t wanted = class_ == "InputLayer" ? 0 : class_ == "Add" ? 2 : 1;
  if (inputs_.size() != wanted && !(class_ == "Add" && inputs_.size() > 2))
    Fail("has " + std::to_string(inputs_.size()) + " inputs");
  RequireChannelsLast();
  try {
    Dispatch();
  } catch (const NetworkPlan::Unfit& unfit) {
    Fail(unfit.what());
  }
}

void LayersReader::Dispatch() {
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
    // As with Flatten, folding_ is left alone, so a batch normalisation or ReLU that reads this
    // layer finds another last layer there and is refused.
    refs_[name_] = PlainInput(0);  // nothing at inference
  } else if (class_ == "Dense") {
    Dense();
  } else {
    Fail("is of a kind this engine does not run");
  }
}

void LayersReader::Input() {
  const json& shape = Config("batch_input_shape");
  // The elements are not all key and value pairs, so the braces make a JSON array, [null, 224,
  // 224, 3]. Null is the open batch size; a fixed one does not match.
  const json expected = {nullptr, kContentInputSide, kContentInputSide, 3};
  if (shape != expected) Fail("does not take 224×224 RGB pictures");
  if (!inputLayer_.empty()) Fail("is a second input");
  inputLayer_ = name_;
  refs_[name_] = {plan_.AddPicture(), {}};
}

void LayersReader::ZeroPadding() {
  const json& padding = Config("padding");
  // Keras writes [[top, bottom], [left, right]], so [[0, 1], [0, 1]] adds one row below and one
  // column on the right.
  const auto side = [&](int row, int column) {
    if (!padding.is_array() || padding.size() != 2 || !padding[row].is_array() ||
        padding[row].size() != 2 || !padding[row][column].is_number_integer() ||
        padding[row][column].get<int64_t>() < 0 || padding[row][column].get<int64_t>() > 8)
      Fail("has a padding this engine does not run");
    return padding[row][column].get<int>();
  };
  // No step is made: the layer shares its input's value and the padding waits for a convolution.
  // Padding a padded map again is refused by PlainInput, as the new padding would replace the old
  // one.
  Ref ref = PlainInput(0);
  ref.pad = {side(0, 0), side(0, 1), side(1, 0), side(1, 1)};
  refs_[name_] = ref;
}

void LayersReader::Convolution(bool depthwise) {
  // Input, not PlainInput: a pending zero padding is taken up here, through c.extra.
  const Ref ref = Input(0);
  const int inChannels = plan_.ShapeOf(ref.value).channels;
  NetworkPlan::Convolution c;
  c.kernel = SquarePair("kernel_size", 1, 3);
  c.stride = SquarePair("strides", 1, 2);
  if (SquarePair("dilation_rate", 1, 1) != 1) Fail("is dilated");
  if (depthwise && (c.kernel != 3 || Int("depth_multiplier", 1, 1) != 1))
    Fail("is not 3×3 with one filter per channel");
  const std::string padding = String("padding");
  if (padding != "valid" && padding != "same") Fail("has an unknown padding");
  c.samePadding = padding == "same";
  c.extra = ref.pad;
  c.depthwise = depthwise;
  bool softmax = false;
  c.clamp = Activation(softmax);
  if (softmax) Fail("ends in a softmax");
  c.filters = depthwise ? inChannels : Int("filters", 1, 1 << 16);
  // Kernels are {height, width, in, out}: with 32 channels in, a 3×3 depthwise one must be {3, 3,
  // 32, 1}, and 64 plain 1×1 filters must be {1, 1, 32, 64}.
  const std::vector<float> weights =
      Take(depthwise ? "depthwise_kernel" : "kernel",
           {c.kernel, c.kernel, inChannels, depthwise ? 1 : c.filters});
  // Zeros stand in for a missing bias, so that a later batch normalisation has one to fold its
  // mean and beta into.
  std::vector<float> bias =
      Bool("use_bias") ? Take("bias", {c.filters}) : std::vector<float>(c.filters, 0.0f);
  // An activation inside the layer closes the step to folding, since a scale and offset that come
  // after a clamp cannot in general be moved into the weights before it.
  Made(plan_.AddConvolution(ref.value, c, weights, std::move(bias)), c.clamp.low == kNoClamp.low);
}

void LayersReader::BatchNormalization() {
  const json& axis = Config("axis");
  if (axis != -1 && axis != 3) Fail("does not normalise the channels");
  const json& epsilon = Config("epsilon");
  if (!epsilon.is_number() || epsilon.get<double>() < 0) Fail("has no usable epsilon");
  Network::Step& step = Foldable();
  const int channels = step.shape.outChannels;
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
    // The mean comes off before the scaling. With gamma 3 and variance + ε = 4 the scale is 1.5: a
    // weight of 2 becomes 3, and a bias of 1 with mean 5 and beta 0.5 becomes (1 − 5)·1.5 + 0.5 =
    // −5.5.
    step.bias[c] = static_cast<float>((step.bias[c] - mean[c]) * scale + beta[c]);
  }
}

void LayersReader::ReLU() {
  // Absent or null, max_value means no upper bound; a value of 6 gives the clamp 0 to 6.
  float high = kInfinity;
  if (config_->contains("max_value") && !(*config_)["max_value"].is_null()) {
    const json& max = (*config_)["max_value"];
    if (!max.is_number() || max.get<double>() < 0) Fail("has an unusable max_value");
    high = max.get<float>();
  }
  for (const char* key : {"negative_slope", "threshold"})
    if (config_->contains(key) && (*config_)[key] != 0) Fail("is not a plain clamp");
  const int value = refs_.at(inputs_[0]).value;
  Foldable().clamp = {0.0f, high};
  // The clamp ends the step: neither a batch normalisation nor another ReLU can fold in after it.
  folding_[value].foldable = false;
}

void LayersReader::AddLayers() {
  if (inputs_.size() != 2) Fail("adds more than two maps, which this engine does not run");
  Made(plan_.AddSum(PlainInput(0).value, PlainInput(1).value), false);
}

void LayersReader::AveragePooling(bool global) {
  const Ref ref = PlainInput(0);
  const MapShape in = plan_.ShapeOf(ref.value);
  if (!global) {
    // A 7×7 map needs pool_size [7, 7], so that one window covers it all. Null strides mean the
    // pool's own size in Keras; strides of another size are refused.
    const int pool = SquarePair("pool_size", 1, 1 << 16);
    const json& strides = Config("strides");
    if (pool != in.height || pool != in.width || String("padding") != "valid" ||
        !(strides.is_null() || strides == Config("pool_size")))
      Fail("does not average the whole map, which is all this engine does");
  }
  Made(plan_.AddAverageAll(ref.value), false);
}

void LayersReader::Flatten() {
  const Ref ref = PlainInput(0);
  const MapShape in = plan_.ShapeOf(ref.value);
  // Channels first or last, a 1×1 map flattens the same.
  if (in.height != 1 || in.width != 1) Fail("flattens a map larger than 1×1");
  refs_[name_] = ref;
}

void LayersReader::Dense() {
  const Ref ref = PlainInput(0);
  const int inputs = plan_.ShapeOf(ref.value).channels;
  const int units = Int("units", 1, 1 << 16);
  bool softmax = false;
  const Clamp clamp = Activation(softmax);
  const std::vector<float> weights = Take("kernel", {inputs, units});
  std::vector<float> bias =
      Bool("use_bias") ? Take("bias", {units}) : std::vector<float>(units, 0.0f);
  const int value = plan_.AddDense(ref.value, weights, std::move(bias), clamp);
  // AddDense is given no softmax, so the flag is set on the step it made, found again through its
  // value.
  plan_.StepComputing(value)->softmax = softmax;
  Made(value, clamp.low == kNoClamp.low && !softmax);
}

std::unique_ptr<Network> LayersReader::Finish(const json& config, ContentCpuLevel level) {
  // Reads [["input_1", 0, 0]] as "input_1"; a list of two entries, or one with an empty entry, is
  // refused.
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
  // A padded output is refused because no convolution is left to apply its padding.
  if (found == refs_.end() || found->second.Padded())
    throw ModelError(modelPath_ + ": the model's output '" + output + "' is no layer's");
  return FinishNetwork(plan_, found->second.value, tensors_, usedTensors_, "layer", modelPath_,
                       level);
}

// Returns a reference into `model`, which must therefore outlive it and must hold "modelTopology",
// as looking up a missing key in a const json is undefined.
const json& ModelConfig(const json& model, const std::string& modelPath) {
  // TensorFlow.js writes the Keras model either whole or under model_config.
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

std::unique_ptr<Network> ReadLayersModel(const json& model, const std::string& modelPath,
                                         WeightTensors tensors, ContentCpuLevel level) {
  const json& config = ModelConfig(model, modelPath);
  LayersReader reader(modelPath, std::move(tensors));
  reader.CountConsumers(config["layers"]);
  for (const json& layer : config["layers"]) reader.AddLayer(layer);
  return reader.Finish(config, level);
}

}  // namespace quillane
