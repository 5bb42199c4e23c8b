/*
 * Builds a network from a TensorFlow graph whose topology is JSON and whose weights come in a
 * separate map. It indexes the nodes by name and counts their readers, picks the output, sorts the
 * nodes that output depends on so that inputs come first, and adds them one at a time to a plan.
 * Each added node records in refs_ what its name stands for, and later nodes look their inputs up
 * there. Whatever the engine cannot run ends in a ModelError, so no network comes of a graph read
 * in part.
 */
#include <algorithm>
#include <map>
#include <set>

#include "Base64.h"
#include "ModelError.h"
#include "ModelReaders.h"
#include "NetworkPlan.h"

namespace quillane {
namespace {

using nlohmann::json;
using Network = ContentModel::Network;

// What a node's name stands for: a value the network computes, or a constant of the manifest.
struct Ref {
  // Stays -1 when the name stands for a constant; `constant` is then set.
  int value = -1;
  const WeightTensor* constant = nullptr;
};

// Keeps pointers into the topology's JSON (nodes_, attributes_) and into its own tensors_ (refs_),
// so the JSON must outlive the reader and the tensors must stay in place while nodes are added.
// The calls go Index, Sink if the output is not known, Order, AddNode for each ordered node, then
// Finish. One reader serves one model.
class GraphReader {
 public:
  GraphReader(const std::string& modelPath, WeightTensors tensors)
      : modelPath_(modelPath), tensors_(std::move(tensors)) {}

  void Index(const json& nodes);
  std::string Sink() const;
  std::vector<const json*> Order(const std::string& output);
  void AddNode(const json& node);
  std::unique_ptr<Network> Finish(const std::string& output, ContentCpuLevel level);

 private:
  // The message takes name_ and op_ from the reader's state, so Index, Order and AddNode set both
  // to the node at hand before they call anything that can fail.
  [[noreturn]] void Fail(const std::string& what) const {
    throw ModelError(modelPath_ + ": node '" + name_ + "' (" + op_ + ") " + what);
  }
  static std::string NodeName(const json& node);
  std::string InputName(const json& input) const;
  std::vector<std::string> InputNames(const json& node) const;

  const json* Attribute(const char* key) const;
  std::string Text(const char* key) const;
  std::vector<int64_t> Integers(const char* key) const;
  int64_t Integer(const json& item, const char* key) const;
  bool Flag(const char* key) const;
  void RequireChannelsLast() const;
  std::string Padding() const;
  Clamp FusedActivation(std::initializer_list<const char*> fused) const;

  int ValueInput(size_t i) const;
  const WeightTensor& ConstantInput(size_t i, const std::vector<int64_t>& shape);
  float ScalarInput(size_t i);

  void Dispatch();
  void Placeholder();
  void Constant();
  void Convolution(bool depthwise);
  void Scale(Network::ScaleOp op);
  void Sum();
  void AveragePool();
  void Squeeze();
  void MatMul();
  void Softmax();

  const std::string modelPath_;
  WeightTensors tensors_;
  std::set<std::string, std::less<>> usedTensors_;
  std::map<std::string, const json*, std::less<>> nodes_;
  // How many inputs name each node: a node that reads another twice counts twice, and control
  // inputs do not count. A name nobody reads is absent.
  std::map<std::string, int, std::less<>> consumers_;
  std::map<std::string, Ref, std::less<>> refs_;
  NetworkPlan plan_;
  bool hasInput_ = false;

  // The node being added.
  std::string name_, op_;
  const json* attributes_ = nullptr;
  std::vector<std::string> inputs_;
};

std::string GraphReader::NodeName(const json& node) {
  return node.is_object() && node.contains("name") && node["name"].is_string()
             ? node["name"].get<std::string>()
             : std::string();
}

// "name" or "name:0"; a node's other outputs are not among what this engine runs.
std::string GraphReader::InputName(const json& input) const {
  std::string name = input.get<std::string>();
  const size_t colon = name.rfind(':');
  if (colon != std::string::npos) {
    if (name.substr(colon + 1) != "0")
      Fail("reads output " + name.substr(colon + 1) + " of a node, which this engine does not run");
    name.resize(colon);
  }
  return name;
}

// A node without an "input" key simply has no inputs. Positions in the result are those of the
// data inputs alone, so the handlers can index them whatever control inputs the list holds.
std::vector<std::string> GraphReader::InputNames(const json& node) const {
  std::vector<std::string> names;
  if (!node.contains("input")) return names;
  if (!node["input"].is_array()) Fail("has inputs that are not a list");
  for (const json& input : node["input"]) {
    if (!input.is_string()) Fail("has an input that is not a name");
    // A control input ("^name") only orders a run; it carries no value.
    if (input.get<std::string>().rfind('^', 0) == 0) continue;
    names.push_back(InputName(input));
  }
  return names;
}

// Has to see the whole graph before Sink, Order or Softmax runs, since the readers of a node can
// be listed anywhere.
void GraphReader::Index(const json& nodes) {
  for (const json& node : nodes) {
    name_ = NodeName(node);
    op_ = node.is_object() && node.contains("op") && node["op"].is_string()
              ? node["op"].get<std::string>()
              : std::string();
    if (name_.empty() || op_.empty())
      throw ModelError(modelPath_ + ": a node lacks its name or operation");
    if (!nodes_.emplace(name_, &node).second) Fail("has the name of another node");
    for (const std::string& input : InputNames(node)) ++consumers_[input];
  }
}

// The one node nothing reads, other than a constant: the output of a graph without signature.
std::string GraphReader::Sink() const {
  std::string sink;
  for (const auto& [name, node] : nodes_) {
    // Constants that nobody reads are passed over, not taken for outputs; a second unread node of
    // another kind makes the output ambiguous.
    if ((*node)["op"] == "Const" || consumers_.count(name)) continue;
    if (!sink.empty()) throw ModelError(modelPath_ + ": the model has not exactly one output");
    sink = name;
  }
  if (sink.empty()) throw ModelError(modelPath_ + ": the model has no output");
  return sink;
}

// The nodes `output` depends on, each after those it reads: TensorFlow lists them in any
// order. Iterative, so that a long chain cannot exhaust the stack.
std::vector<const json*> GraphReader::Order(const std::string& output) {
  // Open marks a node still on the path, whose inputs are being visited; meeting it again means
  // that it depends on itself.
  enum class Mark { Unseen, Open, Done };
  std::map<std::string, Mark, std::less<>> marks;
  std::vector<const json*> order;
  std::vector<std::pair<std::string, size_t>> path;  // a node and the next input to visit
  const auto enter = [&](const std::string& name) {
    if (!nodes_.count(name)) Fail("reads '" + name + "', which no node makes");
    Mark& mark = marks[name];
    if (mark == Mark::Open) Fail("is part of a cycle");
    if (mark == Mark::Done) return;
    mark = Mark::Open;
    path.emplace_back(name, 0);
  };
  name_ = "?";
  op_ = "?";
  if (!nodes_.count(output))
    throw ModelError(modelPath_ + ": the model's output '" + output + "' is no node's");
  enter(output);
  // Each turn looks at the last node of the path and either enters its next input or, with none
  // left, closes it. For c reading a and b, where b reads a, the path runs c; c, a; c; c, b; c,
  // and the order is a, b, c: a is Done by the time b asks for it and is not added again.
  while (!path.empty()) {
    const json& node = *nodes_.at(path.back().first);
    name_ = path.back().first;
    op_ = node["op"].get<std::string>();
    const std::vector<std::string> inputs = InputNames(node);
    if (path.back().second < inputs.size()) {
      // The index is advanced before enter runs, because enter may add to `path` and move its
      // elements.
      enter(inputs[path.back().second++]);
      continue;
    }
    marks[path.back().first] = Mark::Done;
    order.push_back(&node);
    path.pop_back();
  }
  return order;
}

const json* GraphReader::Attribute(const char* key) const {
  if (!attributes_ || !attributes_->contains(key)) return nullptr;
  const json& value = (*attributes_)[key];
  if (!value.is_object())
    Fail(std::string("has an attribute ") + key + " this engine does not read");
  return &value;
}

// A string attribute, which the graph keeps in base64.
std::string GraphReader::Text(const char* key) const {
  const json* value = Attribute(key);
  if (!value) Fail(std::string("has no ") + key);
  if (!value->contains("s") || !(*value)["s"].is_string())
    Fail(std::string("has a ") + key + " that is not a text");
  const std::optional<std::string> text = DecodeBase64((*value)["s"].get<std::string>());
  if (!text) Fail(std::string("has a ") + key + " that is not base64");
  return *text;
}

// A list of integers.
std::vector<int64_t> GraphReader::Integers(const char* key) const {
  const json* value = Attribute(key);
  if (!value) Fail(std::string("has no ") + key);
  // The conditional yields a copy, which this reference keeps alive to the end of the function. A
  // null json stands for a missing list and fails the next test.
  const json& list = value->contains("list") ? (*value)["list"] : json();
  if (!list.is_object()) Fail(std::string("has a ") + key + " that is not a list");
  std::vector<int64_t> numbers;
  // A list object without "i" is an empty list, which Convolution accepts for explicit_paddings.
  if (!list.contains("i")) return numbers;
  if (!list["i"].is_array() || list["i"].size() > 8)
    Fail(std::string("has a ") + key + " this engine does not run");
  for (const json& item : list["i"]) numbers.push_back(Integer(item, key));
  return numbers;
}

// An integer, which the graph writes as a decimal string.
int64_t GraphReader::Integer(const json& item, const char* key) const {
  if (item.is_number_integer()) return item.get<int64_t>();
  const std::string digits = item.is_string() ? item.get<std::string>() : std::string();
  const size_t start = !digits.empty() && digits[0] == '-' ? 1 : 0;
  // At most 10 characters, sign included, so std::stoll cannot overflow. A lone "-" fails the size
  // test, as `start` is then 1.
  if (digits.size() <= start || digits.size() > 10 ||
      digits.find_first_not_of("0123456789", start) != std::string::npos)
    Fail(std::string("has a ") + key + " that is not an integer");
  return std::stoll(digits);
}

bool GraphReader::Flag(const char* key) const {
  const json* value = Attribute(key);
  if (!value) return false;
  if (!value->contains("b") || !(*value)["b"].is_boolean())
    Fail(std::string("has a ") + key + " that is not true or false");
  return (*value)["b"].get<bool>();
}

// An absent data_format passes. The callers' checks rely on the NHWC order: height at index 1,
// width at 2, channels at 3.
void GraphReader::RequireChannelsLast() const {
  if (Attribute("data_format") && Text("data_format") != "NHWC") Fail("is not NHWC");
}

std::string GraphReader::Padding() const {
  const std::string padding = Text("padding");
  if (padding != "SAME" && padding != "VALID") Fail("has a padding this engine does not run");
  return padding;
}

// The operations fused after the bias: none, Relu or Relu6.
Clamp GraphReader::FusedActivation(std::initializer_list<const char*> allowed) const {
  const json* fused = Attribute("fused_ops");
  if (!fused || !fused->contains("list") || !(*fused)["list"].is_object() ||
      !(*fused)["list"].contains("s") || !(*fused)["list"]["s"].is_array())
    Fail("has no fused operations");
  std::vector<std::string> ops;
  for (const json& op : (*fused)["list"]["s"]) {
    const std::optional<std::string> text =
        op.is_string() ? DecodeBase64(op.get<std::string>()) : std::nullopt;
    if (!text) Fail("has a fused operation that is not base64");
    ops.push_back(*text);
  }
  const json* args = Attribute("num_args");
  // num_args counts the inputs after the map and the weights; it must be 1, the bias, which
  // matches the three inputs AddNode asks for.
  if (ops.empty() || ops[0] != "BiasAdd" || ops.size() > 2 || !args || !args->contains("i") ||
      Integer((*args)["i"], "num_args") != 1)
    Fail("fuses operations other than a bias and an activation, which this engine does not run");
  if (ops.size() == 1) return NetworkPlan::kNoClamp;
  // ["BiasAdd"] alone has returned no clamp above; with "Relu" as second entry the clamp is 0 and
  // up, with "Relu6" it is 0 to 6.
  for (const char* name : allowed)
    if (ops[1] == name) return {0.0f, ops[1] == "Relu6" ? 6.0f : NetworkPlan::kInfinity};
  Fail("fuses the activation '" + ops[1] + "', which this engine does not run");
}

int GraphReader::ValueInput(size_t i) const {
  const Ref& ref = refs_.at(inputs_.at(i));
  if (ref.value < 0) Fail("reads a constant where it needs a computed map");
  return ref.value;
}

// An empty `shape` means that any shape will do here and the caller checks it. The result refers
// into tensors_, where several nodes may read the same constant, so callers copy what they hand
// over for good.
const WeightTensor& GraphReader::ConstantInput(size_t i, const std::vector<int64_t>& shape) {
  const Ref& ref = refs_.at(inputs_.at(i));
  if (!ref.constant) Fail("reads a computed map where it needs a weight");
  if (!shape.empty() && ref.constant->shape != shape)
    Fail("has a weight '" + inputs_[i] + "' of the wrong shape");
  return *ref.constant;
}

float GraphReader::ScalarInput(size_t i) {
  const WeightTensor& tensor = ConstantInput(i, {});
  // The number of values decides, not the shape, so {} and {1} both pass as a number.
  if (tensor.values.size() != 1) Fail("scales by a tensor, not a number");
  return tensor.values[0];
}

// Nodes must come in the order that Order gives, since the handlers look their inputs up in refs_.
// The count check here lets those handlers index inputs_ without checks of their own.
void GraphReader::AddNode(const json& node) {
  name_ = NodeName(node);
  op_ = node["op"].get<std::string>();
  attributes_ = node.contains("attr") && node["attr"].is_object() ? &node["attr"] : nullptr;
  inputs_ = InputNames(node);
  // This is also the list of operations the engine runs: one absent here is refused before
  // Dispatch, whose last branch can therefore take what remains to be Softmax. A new operation
  // needs an entry here and a branch there.
  static const std::map<std::string, size_t, std::less<>> kInputs = {
      {"Placeholder", 0},
      {"Const", 0},
      {"Identity", 1},
      {"AvgPool", 1},
      {"Squeeze", 1},
      {"Softmax", 1},
      {"Mul", 2},
      {"Sub", 2},
      {"AddV2", 2},
      {"_FusedConv2D", 3},
      {"FusedDepthwiseConv2dNative", 3},
      {"_FusedMatMul", 3}};
  const auto inputs = kInputs.find(op_);
  if (inputs == kInputs.end()) Fail("is an operation this engine does not run");
  if (inputs_.size() != inputs->second) Fail("has " + std::to_string(inputs_.size()) + " inputs");
  try {
    Dispatch();
  } catch (const NetworkPlan::Unfit& unfit) {
    Fail(unfit.what());
  }
}

void GraphReader::Dispatch() {
  if (op_ == "Placeholder") {
    Placeholder();
  } else if (op_ == "Const") {
    Constant();
  } else if (op_ == "Identity") {
    // Another name for the same value or constant; no step is added.
    refs_[name_] = refs_.at(inputs_[0]);
  } else if (op_ == "_FusedConv2D") {
    Convolution(false);
  } else if (op_ == "FusedDepthwiseConv2dNative") {
    Convolution(true);
  } else if (op_ == "Mul") {
    Scale(Network::ScaleOp::Multiply);
  } else if (op_ == "Sub") {
    Scale(Network::ScaleOp::Subtract);
  } else if (op_ == "AddV2") {
    Sum();
  } else if (op_ == "AvgPool") {
    AveragePool();
  } else if (op_ == "Squeeze") {
    Squeeze();
  } else if (op_ == "_FusedMatMul") {
    MatMul();
  } else {
    Softmax();
  }
}

void GraphReader::Placeholder() {
  const json* shape = Attribute("shape");
  const json* dims = shape && shape->contains("shape") && (*shape)["shape"].is_object() &&
                             (*shape)["shape"].contains("dim")
                         ? &(*shape)["shape"]["dim"]
                         : nullptr;
  // Sizes may be decimal strings or plain numbers; dump() turns the latter into the same text. A
  // missing size becomes an empty string, which equals none of the wanted ones.
  const auto size = [](const json& dim) {
    if (!dim.is_object() || !dim.contains("size")) return std::string();
    return dim["size"].is_string() ? dim["size"].get<std::string>() : dim["size"].dump();
  };
  if (!dims || !dims->is_array() || dims->size() != 4 ||
      (size((*dims)[0]) != "-1" && size((*dims)[0]) != "1") ||
      size((*dims)[1]) != std::to_string(kContentInputSide) ||
      size((*dims)[2]) != std::to_string(kContentInputSide) || size((*dims)[3]) != "3")
    Fail("does not take 224×224 RGB pictures");
  if (hasInput_) Fail("is a second input");
  hasInput_ = true;
  refs_[name_] = {plan_.AddPicture()};
}

void GraphReader::Constant() {
  // A constant's values are looked up in the manifest under the node's name, not in the graph. The
  // Ref points at the tensor itself, not at a copy.
  const auto found = tensors_.find(name_);
  if (found == tensors_.end()) Fail("has no weight in the manifest");
  usedTensors_.insert(name_);
  refs_[name_] = {-1, &found->second};
}

void GraphReader::Convolution(bool depthwise) {
  RequireChannelsLast();
  const int input = ValueInput(0);
  const int inChannels = plan_.ShapeOf(input).channels;
  const std::vector<int64_t> strides = Integers("strides");
  // Strides are {1, s, s, 1} in NHWC: {1, 2, 2, 1} gives a stride of 2, while steps along batch or
  // channels are refused.
  if (strides.size() != 4 || strides[0] != 1 || strides[3] != 1 || strides[1] != strides[2] ||
      (strides[1] != 1 && strides[1] != 2))
    Fail("has strides this engine does not run");
  if (Attribute("dilations") && Integers("dilations") != std::vector<int64_t>{1, 1, 1, 1})
    Fail("is dilated");
  if (Attribute("explicit_paddings") && !Integers("explicit_paddings").empty())
    Fail("has explicit paddings, which this engine does not run");
  NetworkPlan::Convolution c;
  c.stride = static_cast<int>(strides[1]);
  c.samePadding = Padding() == "SAME";
  c.depthwise = depthwise;
  c.clamp = FusedActivation({"Relu", "Relu6"});
  const std::vector<int64_t>& filter = ConstantInput(1, {}).shape;
  // The filter is {height, width, in, out}. With 32 input channels a depthwise one must be {3, 3,
  // 32, 1}, and a plain one may be {1, 1, 32, 64}. The bounds on filter[3] are checked before it
  // is cast to int below.
  if (filter.size() != 4 || filter[0] != filter[1] || (filter[0] != 1 && filter[0] != 3) ||
      filter[2] != inChannels || filter[3] < 1 || filter[3] > (1 << 16) ||
      (depthwise && (filter[0] != 3 || filter[3] != 1)))
    Fail(depthwise ? "is not 3×3 with one filter per channel"
                   : "has a filter of a shape this engine does not run");
  c.kernel = static_cast<int>(filter[0]);
  // A depthwise step makes one map per input channel, so its bias must hold that many values too.
  c.filters = depthwise ? inChannels : static_cast<int>(filter[3]);
  const std::vector<float>& weights = ConstantInput(1, {}).values;
  std::vector<float> bias = ConstantInput(2, {c.filters}).values;
  refs_[name_] = {plan_.AddConvolution(input, c, weights, std::move(bias))};
}

// The input scaling: a map times, or less, a number.
void GraphReader::Scale(Network::ScaleOp op) {
  // A product can have the number on either side, a difference just on the right: Mul(2, x) reads
  // the map at 1 and the number at 0. A Mul of two constants fails in ValueInput, two maps fail in
  // ScalarInput.
  const bool constantFirst = refs_.at(inputs_[0]).constant != nullptr;
  if (constantFirst && op == Network::ScaleOp::Subtract)
    Fail("subtracts a map from a number, which this engine does not run");
  const int input = ValueInput(constantFirst ? 1 : 0);
  refs_[name_] = {plan_.AddScale(input, op, ScalarInput(constantFirst ? 0 : 1))};
}

void GraphReader::Sum() { refs_[name_] = {plan_.AddSum(ValueInput(0), ValueInput(1))}; }

void GraphReader::AveragePool() {
  RequireChannelsLast();
  const int input = ValueInput(0);
  const MapShape in = plan_.ShapeOf(input);
  // A 7×7 map must have the window {1, 7, 7, 1}. With VALID padding that window fits in one place,
  // so the strides make no difference and are not read.
  const std::vector<int64_t> window = Integers("ksize");
  if (window != std::vector<int64_t>{1, in.height, in.width, 1} || Padding() != "VALID")
    Fail("does not average the whole map, which is all this engine does");
  refs_[name_] = {plan_.AddAverageAll(input)};
}

void GraphReader::Squeeze() {
  const int input = ValueInput(0);
  const MapShape in = plan_.ShapeOf(input);
  std::vector<int64_t> dims =
      Attribute("squeeze_dims") ? Integers("squeeze_dims") : std::vector<int64_t>{};
  // Negative dimensions count from the end of four, so {-3, -2} becomes {1, 2}. Sorting then makes
  // {2, 1} pass as well; a missing or empty list is refused.
  for (int64_t& dim : dims)
    if (dim < 0) dim += 4;
  std::sort(dims.begin(), dims.end());
  if (in.height != 1 || in.width != 1 || dims != std::vector<int64_t>{1, 2})
    Fail("squeezes other than a 1×1 map's sides, which this engine does not run");
  refs_[name_] = refs_.at(inputs_[0]);
}

void GraphReader::MatMul() {
  if (Flag("transpose_a") || Flag("transpose_b")) Fail("is transposed");
  const int input = ValueInput(0);
  const MapShape in = plan_.ShapeOf(input);
  const std::vector<int64_t>& shape = ConstantInput(1, {}).shape;
  // Weights are {inputs, outputs}: {1024, 1000} fits a map of 1024 channels and makes 1000
  // outputs, and the bias must then hold 1000 values.
  if (shape.size() != 2 || shape[0] != in.channels || shape[1] < 1 || shape[1] > (1 << 16))
    Fail("has weights of a shape this engine does not run");
  const Clamp clamp = FusedActivation({"Relu", "Relu6"});
  std::vector<float> bias = ConstantInput(2, {shape[1]}).values;
  refs_[name_] = {plan_.AddDense(input, ConstantInput(1, {}).values, std::move(bias), clamp)};
}

// Folded into the dense layer before it, when nothing else reads that layer's output.
void GraphReader::Softmax() {
  const int input = ValueInput(0);
  Network::Step* step = plan_.StepComputing(input);
  // The step must still be a plain dense one, without a softmax and without an activation, which a
  // low bound other than kNoClamp's gives away.
  if (!step || step->kind != Network::StepKind::Dense || step->softmax ||
      step->clamp.low != NetworkPlan::kNoClamp.low || consumers_[inputs_[0]] != 1)
    Fail("does not follow a dense layer it can be folded into");
  step->softmax = true;
  refs_[name_] = {input};
}

std::unique_ptr<Network> GraphReader::Finish(const std::string& output, ContentCpuLevel level) {
  if (!hasInput_) throw ModelError(modelPath_ + ": the model has no Placeholder input");
  const Ref& result = refs_.at(output);
  // An output that stands for a constant, directly or through an Identity, has no step behind it.
  if (result.value < 0)
    throw ModelError(modelPath_ + ": the model's output '" + output + "' is a constant");
  return FinishNetwork(plan_, result.value, tensors_, usedTensors_, "node", modelPath_, level);
}

// The node the model's signature names as its one output; empty when it names none.
std::string SignatureOutput(const json& model, const std::string& modelPath) {
  const json* signature = nullptr;
  if (model.contains("userDefinedMetadata") && model["userDefinedMetadata"].is_object() &&
      model["userDefinedMetadata"].contains("signature"))
    signature = &model["userDefinedMetadata"]["signature"];
  else if (model.contains("signature"))
    signature = &model["signature"];
  if (signature && signature->is_object() && signature->contains("outputs")) {
    const json& outputs = (*signature)["outputs"];
    if (!outputs.is_object() || outputs.size() != 1)
      throw ModelError(modelPath + ": the model has not exactly one output");
    // The key itself is taken as the node's name, less a trailing ":0": "Identity:0" gives
    // "Identity".
    std::string name = outputs.begin().key();
    if (name.size() > 2 && name.compare(name.size() - 2, 2, ":0") == 0)
      name.resize(name.size() - 2);
    return name;
  }
  return {};
}

}  // namespace

// `model` must hold "modelTopology", as looking up a missing key in a const json is undefined.
std::unique_ptr<Network> ReadGraphModel(const json& model, const std::string& modelPath,
                                        WeightTensors tensors, ContentCpuLevel level) {
  const json& topology = model["modelTopology"];
  if (!topology.is_object() || !topology.contains("node") || !topology["node"].is_array())
    throw ModelError(modelPath + ": the topology is not a TensorFlow graph");
  const json& nodes = topology["node"];
  GraphReader reader(modelPath, std::move(tensors));
  reader.Index(nodes);
  std::string output = SignatureOutput(model, modelPath);
  if (output.empty()) output = reader.Sink();
  // Nodes the output does not depend on are left out here, so an operation the engine does not run
  // does no harm there; Index has still checked their names and inputs.
  for (const json* node : reader.Order(output)) reader.AddNode(*node);
  return reader.Finish(output, level);
}

}  // namespace quillane
