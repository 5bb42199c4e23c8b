// TensorFlow.js graph models: each operation the engine reads, in small graphs built here, against
// a plain double-precision computation of the same graph; and the graphs it refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>

#include "Base64.h"
#include "ContentModel.h"

namespace quillane {
namespace {

using nlohmann::json;

// A map as TensorFlow lays it out (rows, columns, channels), in double precision, and the node
// of the graph that computes it.
struct Tensor {
  // One picture, without the batch dimension that the graph's own shapes carry.
  int height = 0, width = 0, channels = 0;
  std::vector<double> values;
  std::string node;
  // Channels of one pixel lie side by side, then pixels along a row, then rows: in a 224-wide map
  // of 3 channels, (1, 2, 0) is value (1 * 224 + 2) * 3 = 678. Coordinates are not checked, so
  // callers must stay inside the map.
  double& at(int y, int x, int c) { return values[(size_t(y) * width + x) * channels + c]; }
  double at(int y, int x, int c) const { return values[(size_t(y) * width + x) * channels + c]; }
};

enum class Activation { None, Relu, Relu6 };

// The JSON form of a TensorFlow graph carries string attributes as bytes in Base64, so plain text
// has to be encoded.
json Text(const std::string& text) { return {{"s", EncodeBase64(text)}}; }
// 64-bit integers are written as decimal strings in this JSON form, hence "3" and not 3.
json Integers(std::initializer_list<int> numbers) {
  json list = json::array();
  for (int n : numbers) list.push_back(std::to_string(n));
  return {{"list", {{"i", list}}}};
}

// Builds a graph model node by node and computes what each node gives beside it.
class Graph {
 public:
  // The fixed seed makes a run repeatable. Picture and weights are drawn from this one generator,
  // so adding or reordering calls in a case changes all values drawn after that point.
  Graph() : random_(20261218) {}

  // Makes the placeholder and the random picture behind it. The picture is kept in single
  // precision for the classifier, and the same values, widened without loss, start the expected
  // computation.
  Tensor Input() {
    // The first size is the batch, -1 meaning not fixed. The two 224s are written out and must
    // agree with kContentInputSide, which sizes the picture.
    json shape = {
        {"dim",
         json::array({{{"size", "-1"}}, {{"size", "224"}}, {{"size", "224"}}, {{"size", "3"}}})}};
    AddNode("input", "Placeholder", {}, {{"shape", {{"shape", shape}}}});
    Tensor t{kContentInputSide, kContentInputSide, 3, {}, "input"};
    picture_.resize(size_t(kContentInputSide) * kContentInputSide * 3);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (float& v : picture_) v = unit(random_);
    t.values.assign(picture_.begin(), picture_.end());
    return t;
  }

  // Handles "Mul" and takes every other `op` as a subtraction of `by` from the map.
  Tensor Scale(const Tensor& in, const std::string& op, float by) {
    // The empty shape makes this a scalar. It takes its number before the operation does, which
    // the node names quoted in the refusal cases depend on.
    const std::string constant = Constant({}, {by});
    const std::string name = Name(op);
    // TensorFlow's converter puts the number first for a Mul.
    AddNode(name, op,
            op == "Mul" ? std::vector<std::string>{constant, in.node}
                        : std::vector<std::string>{in.node, constant},
            {});
    Tensor out = in;
    out.node = name;
    for (double& v : out.values) {
      // Each step is rounded to single precision here, unlike the double-precision sums of the
      // other operations. 0.75 through Mul 2 and Sub 1 gives 1.5, then 0.5.
      const float x = static_cast<float>(v);
      v = op == "Mul" ? static_cast<float>(x * by) : static_cast<float>(x - by);
    }
    return out;
  }

  // Adds a convolution with fused bias and activation, then computes it tap by tap. A depthwise
  // one keeps the channel count of `in` and ignores `filters`, so the cases pass 0 there.
  Tensor Convolution(const Tensor& in, int kernel, int stride, bool same, int filters,
                     Activation activation, bool depthwise = false) {
    // The last side of the weights' shape: one weight per input channel for depthwise, else one
    // for each filter.
    const int perTap = depthwise ? 1 : filters;
    const int outChannels = depthwise ? in.channels : filters;
    const std::vector<float> w = Random(size_t(kernel) * kernel * in.channels * perTap, 0.6f);
    const std::vector<float> b = Random(outChannels, 0.3f);
    const std::string weights = Constant({kernel, kernel, in.channels, perTap}, w);
    const std::string bias = Constant({outChannels}, b);
    const std::string name = Name(depthwise ? "depthwise" : "conv");
    json attributes = {{"strides", Integers({1, stride, stride, 1})},
                       {"padding", Text(same ? "SAME" : "VALID")},
                       {"data_format", Text("NHWC")},
                       {"dilations", Integers({1, 1, 1, 1})},
                       {"num_args", {{"i", "1"}}},
                       {"fused_ops", Fused(activation)}};
    AddNode(name, depthwise ? "FusedDepthwiseConv2dNative" : "_FusedConv2D",
            {in.node, weights, bias}, attributes);

    // TensorFlow's sides: "same" pads the rows it lacks, the smaller half before.
    const auto side = [&](int size, int& before) {
      // Without padding only whole kernel positions count: 224 rows with a kernel of 3 give 222 at
      // stride 1 and (221 / 2) + 1 = 111 at stride 2.
      if (!same) {
        before = 0;
        return (size - kernel) / stride + 1;
      }
      // Size divided by stride, rounded up. For 224 rows, kernel 3 and stride 2 that is 112,
      // lacking 111 * 2 + 3 - 224 = 1 row; half of it rounds down to 0 before, so the padding is
      // all at the end. At stride 1 on 112 rows two are lacking and one goes before.
      const int out = (size + stride - 1) / stride;
      before = std::max((out - 1) * stride + kernel - size, 0) / 2;
      return out;
    };
    // The calls to `side` in the next initializer fill these in, so they must be declared first
    // and read only after it.
    int top = 0, left = 0;
    Tensor out{side(in.height, top), side(in.width, left), outChannels, {}, name};
    out.values.assign(size_t(out.height) * out.width * outChannels, 0.0);
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        for (int o = 0; o < outChannels; ++o) {
          // The bias is added once per output value, before the activation.
          double sum = b[o];
          for (int ky = 0; ky < kernel; ++ky)
            for (int kx = 0; kx < kernel; ++kx) {
              const int iy = y * stride + ky - top, ix = x * stride + kx - left;
              // Padding counts as zeros, so a tap outside the map adds nothing to the sum.
              if (iy < 0 || ix < 0 || iy >= in.height || ix >= in.width) continue;
              const size_t tap = size_t(ky) * kernel + kx;
              if (depthwise) {
                // Depthwise: output channel o reads input channel o alone.
                sum += in.at(iy, ix, o) * w[tap * in.channels + o];
              } else {
                // The weights run by kernel row, kernel column, input channel, then filter, with
                // the filter changing fastest, in step with the shape given to Constant.
                for (int i = 0; i < in.channels; ++i)
                  sum += in.at(iy, ix, i) * w[(tap * in.channels + i) * filters + o];
              }
            }
          out.at(y, x, o) = Activate(sum, activation);
        }
    return out;
  }

  // Both maps must have the same sides and channels. Nothing checks it, and the loop runs over the
  // length of `a`.
  Tensor Sum(const Tensor& a, const Tensor& b) {
    const std::string name = Name("add");
    AddNode(name, "AddV2", {a.node, b.node}, {});
    Tensor out = a;
    out.node = name;
    for (size_t i = 0; i < out.values.size(); ++i) out.values[i] += b.values[i];
    return out;
  }

  // The classifier's end: the average of each channel, a dense layer to five classes, softmax.
  std::vector<double> Head(const Tensor& in) {
    // The window is the whole map at stride 1 without padding, so one value per channel is left.
    const std::string pool = Name("pool");
    AddNode(pool, "AvgPool", {in.node},
            {{"ksize", Integers({1, in.height, in.width, 1})},
             {"strides", Integers({1, 1, 1, 1})},
             {"padding", Text("VALID")},
             {"data_format", Text("NHWC")}});
    // Drops the height and width, both 1 by now, leaving batch and channels for the matrix
    // product.
    const std::string squeeze = Name("squeeze");
    AddNode(squeeze, "Squeeze", {pool}, {{"squeeze_dims", Integers({1, 2})}});
    const std::vector<float> w = Random(size_t(in.channels) * kContentClassCount, 3.0f);
    const std::vector<float> b = Random(kContentClassCount, 0.5f);
    const std::string weights = Constant({in.channels, int(kContentClassCount)}, w);
    const std::string bias = Constant({int(kContentClassCount)}, b);
    const std::string dense = Name("dense");
    AddNode(dense, "_FusedMatMul", {squeeze, weights, bias},
            {{"transpose_a", {{"b", false}}},
             {"transpose_b", {{"b", false}}},
             {"num_args", {{"i", "1"}}},
             {"fused_ops", Fused(Activation::None)}});
    const std::string softmax = Name("softmax");
    AddNode(softmax, "Softmax", {dense}, {});
    // This fixed name is what Model() gives as the output, so a graph has to end in Head, called
    // once, before it can be loaded.
    AddNode("Identity", "Identity", {softmax}, {});

    std::vector<double> logits(kContentClassCount);
    for (size_t o = 0; o < kContentClassCount; ++o) {
      double sum = b[o];
      for (int c = 0; c < in.channels; ++c) {
        double mean = 0;
        for (int y = 0; y < in.height; ++y)
          for (int x = 0; x < in.width; ++x) mean += in.at(y, x, c);
        sum += mean / (double(in.height) * in.width) * w[size_t(c) * kContentClassCount + o];
      }
      logits[o] = sum;
    }
    // Taking the largest logit off first keeps the exponentials at 1 or below, so none can
    // overflow. The quotients stay the same, since the common factor cancels.
    const double largest = *std::max_element(logits.begin(), logits.end());
    double total = 0;
    // Replaces each logit by its exponential and adds it up in the same pass; the next loop
    // divides by that total.
    for (double& l : logits) total += (l = std::exp(l - largest));
    for (double& l : logits) l /= total;
    return logits;
  }

  // Puts the nodes and weight entries gathered so far into a model.json. The single path must be
  // the name that the reader in Load answers to.
  json Model() const {
    json outputs = {{"Identity:0", {{"name", "Identity:0"}}}};
    return {{"format", "graph-model"},
            {"userDefinedMetadata", {{"signature", {{"outputs", outputs}}}}},
            {"modelTopology", {{"node", nodes_}}},
            {"weightsManifest",
             json::array({{{"paths", {"group1-shard1of1"}}, {"weights", manifest_}}})}};
  }
  const std::string& Weights() const { return weights_; }
  const std::vector<float>& Picture() const { return picture_; }

 private:
  // One counter serves all stems, so numbers follow the order of creation. For the refusal graph:
  // const_0, Mul_1, const_2, Sub_3, const_4, const_5, conv_6, pool_7, squeeze_8, const_9,
  // const_10, dense_11, softmax_12. The refusal cases quote pool_7 and softmax_12, so a further
  // Name call earlier on would break them.
  std::string Name(const std::string& stem) { return stem + "_" + std::to_string(count_++); }

  // Leaves out "input" and "attr" where there are none, rather than writing them empty.
  void AddNode(const std::string& name, const std::string& op, std::vector<std::string> inputs,
               json attributes) {
    json node = {{"name", name}, {"op", op}};
    if (!inputs.empty()) node["input"] = inputs;
    if (!attributes.empty()) node["attr"] = attributes;
    nodes_.push_back(node);
  }

  // The node holds no value itself; the manifest entry of the same name describes it. Entries
  // carry no offsets, so their order must match that of the bytes: in the refusal graph Mul's
  // number takes bytes 0 to 3, Sub's 4 to 7, and the 3 * 3 * 3 * 4 = 108 convolution weights the
  // next 432.
  std::string Constant(std::vector<int> shape, const std::vector<float>& values) {
    const std::string name = Name("const");
    AddNode(name, "Const", {}, {});
    manifest_.push_back({{"name", name}, {"shape", shape}, {"dtype", "float32"}});
    for (float v : values) weights_.append(reinterpret_cast<const char*>(&v), sizeof v);
    return name;
  }

  // BiasAdd comes first, also where there is no activation, matching the one extra argument in
  // num_args. The activation is thus entry 1, which a refusal case overwrites.
  static json Fused(Activation activation) {
    json ops = json::array({EncodeBase64("BiasAdd")});
    if (activation == Activation::Relu) ops.push_back(EncodeBase64("Relu"));
    if (activation == Activation::Relu6) ops.push_back(EncodeBase64("Relu6"));
    return {{"list", {{"s", ops}}}};
  }

  // Relu6 keeps values within 0 to 6: -2 becomes 0 and 7.5 becomes 6. Relu has only the lower
  // bound.
  static double Activate(double v, Activation activation) {
    if (activation == Activation::None) return v;
    v = std::max(v, 0.0);
    return activation == Activation::Relu6 ? std::min(v, 6.0) : v;
  }

  std::vector<float> Random(size_t count, float range) {
    std::uniform_real_distribution<float> spread(-range, range);
    std::vector<float> values(count);
    for (float& v : values) v = spread(random_);
    return values;
  }

  std::mt19937 random_;
  json nodes_ = json::array();
  json manifest_ = json::array();
  std::string weights_;
  std::vector<float> picture_;
  int count_ = 0;
};

// Loads a built graph from memory: the JSON as text, the weights through a reader. Returns null
// with `error` set where the model is refused, as the tests below expect.
std::shared_ptr<const ContentModel> Load(const json& model, const std::string& weights,
                                         ContentCpuLevel level, std::string& error) {
  const ContentModel::WeightsReader read = [&](const std::string& name, std::vector<uint8_t>& bytes,
                                               std::string& readError) {
    // Any other path fails as a missing file would, so a wrong name in the manifest shows up as a
    // load error.
    if (name != "group1-shard1of1") {
      readError = name + ": cannot be opened";
      return false;
    }
    bytes.assign(weights.begin(), weights.end());
    return true;
  };
  // The path given here is the prefix that GraphRefusals looks for in each message.
  return ContentModel::FromText(model.dump(), "graph/model.json", read, level, error);
}

// `build` fills the empty graph it is given and returns the five probabilities expected of it, so
// it has to finish with Head.
struct OperationCase {
  const char* name;
  std::function<std::vector<double>(Graph&)> build;
};

const OperationCase kOperationCases[] = {
    {"InputScaling",
     [](Graph& g) {
       // Takes the picture from 0..1 to -1..1, and the convolution then reads the scaled map.
       const Tensor scaled = g.Scale(g.Scale(g.Input(), "Mul", 2.0f), "Sub", 1.0f);
       return g.Head(g.Convolution(scaled, 3, 2, true, 4, Activation::Relu6));
     }},
    {"Convolution3x3SameStride2",
     [](Graph& g) { return g.Head(g.Convolution(g.Input(), 3, 2, true, 5, Activation::Relu6)); }},
    {"Convolution3x3ValidStride1",
     [](Graph& g) { return g.Head(g.Convolution(g.Input(), 3, 1, false, 3, Activation::Relu)); }},
    {"Convolution3x3ValidStride2",
     [](Graph& g) { return g.Head(g.Convolution(g.Input(), 3, 2, false, 2, Activation::None)); }},
    {"Pointwise",
     [](Graph& g) {
       // The first convolution halves the sides, so the 1x1 kernel works on 112x112 pixels with 6
       // channels and needs no padding.
       const Tensor first = g.Convolution(g.Input(), 3, 2, true, 6, Activation::Relu6);
       return g.Head(g.Convolution(first, 1, 1, true, 7, Activation::None));
     }},
    {"DepthwiseStride1",
     [](Graph& g) {
       const Tensor first = g.Convolution(g.Input(), 3, 2, true, 5, Activation::Relu6);
       return g.Head(g.Convolution(first, 3, 1, true, 0, Activation::Relu6, true));
     }},
    {"DepthwiseStride2",
     [](Graph& g) {
       // Stride 2 on 112 rows gives 56 and lacks one row, which goes after the map; the stride 1
       // case pads one row on both sides.
       const Tensor first = g.Convolution(g.Input(), 3, 2, true, 9, Activation::Relu6);
       return g.Head(g.Convolution(first, 3, 2, true, 0, Activation::Relu, true));
     }},
    {"ExpansionIntoDepthwise",
     [](Graph& g) {
       const Tensor first = g.Convolution(g.Input(), 3, 2, true, 4, Activation::Relu6);
       const Tensor expanded = g.Convolution(first, 1, 1, true, 13, Activation::Relu6);
       const Tensor depthwise = g.Convolution(expanded, 3, 2, true, 0, Activation::Relu6, true);
       return g.Head(g.Convolution(depthwise, 1, 1, true, 3, Activation::None));
     }},
    {"Residual",
     [](Graph& g) {
       // The sum needs equal maps: the depthwise step keeps the 112x112 sides with stride 1, and
       // the last convolution brings 12 channels back to 6.
       const Tensor first = g.Convolution(g.Input(), 3, 2, true, 6, Activation::None);
       const Tensor expanded = g.Convolution(first, 1, 1, true, 12, Activation::Relu6);
       const Tensor depthwise = g.Convolution(expanded, 3, 1, true, 0, Activation::Relu6, true);
       const Tensor projected = g.Convolution(depthwise, 1, 1, true, 6, Activation::None);
       return g.Head(g.Sum(first, projected));
     }},
};

class GraphOperations : public ::testing::TestWithParam<OperationCase> {};

// Building comes first, because it also fills in the nodes, weights and picture that are read
// below. The same expected values then serve each processor level.
TEST_P(GraphOperations, GiveWhatThePlainComputationGives) {
  Graph graph;
  const std::vector<double> expected = GetParam().build(graph);
  for (const ContentCpuLevel level : {ContentCpuLevel::V2, ContentCpuLevel::V3}) {
    // A level this processor lacks is passed over, not failed.
    if (!ProcessorRuns(level)) continue;
    SCOPED_TRACE(ContentCpuLevelName(level));
    std::string error;
    const auto model = Load(graph.Model(), graph.Weights(), level, error);
    ASSERT_TRUE(model) << error;
    ContentClassifier classifier(model);
    const ContentScores scores = classifier.Classify(graph.Picture().data());
    // The tolerance leaves room for the rounding between the engine's scores and sums made in
    // double precision.
    for (size_t c = 0; c < kContentClassCount; ++c) EXPECT_NEAR(scores[c], expected[c], 1e-5) << c;
  }
}

INSTANTIATE_TEST_SUITE_P(Small, GraphOperations, ::testing::ValuesIn(kOperationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Graphs the engine does not run: each is refused with one line naming the model, and where a
// node is at fault, the node and its operation.
json& NodeWithOp(json& model, const std::string& op) {
  // Gives the first match in order of creation, as a reference into `model`, so that the cases
  // edit the model in place.
  for (json& node : model["modelTopology"]["node"])
    if (node["op"] == op) return node;
  // A case that names an operation its graph lacks stops here instead of leaving the model
  // undamaged.
  throw std::runtime_error("no " + op + " node");
}

// `damage` edits the JSON of a graph that loads; `saying` is a part of the message expected, not
// the whole.
struct RefusalCase {
  const char* name;
  std::function<void(json&)> damage;
  const char* saying;
};

const RefusalCase kRefusalCases[] = {
    {"UnknownOperation", [](json& m) { NodeWithOp(m, "AvgPool")["op"] = "MaxPool"; },
     "node 'pool_7' (MaxPool) is an operation this engine does not run"},
    {"UnknownFusedActivation",
     [](json& m) {
       // Entry 0 is BiasAdd, so this replaces the Relu6 after it.
       NodeWithOp(m, "_FusedConv2D")["attr"]["fused_ops"]["list"]["s"][1] =
           EncodeBase64("LeakyRelu");
     },
     "(_FusedConv2D) fuses the activation 'LeakyRelu'"},
    {"ChannelsFirst",
     [](json& m) { NodeWithOp(m, "_FusedConv2D")["attr"]["data_format"] = Text("NCHW"); },
     "(_FusedConv2D) is not NHWC"},
    {"StrideThree",
     [](json& m) {
       NodeWithOp(m, "_FusedConv2D")["attr"]["strides"] = Integers({1, 3, 3, 1});
     },
     "has strides this engine does not run"},
    {"Dilated",
     [](json& m) {
       NodeWithOp(m, "_FusedConv2D")["attr"]["dilations"] = Integers({1, 2, 2, 1});
     },
     "is dilated"},
    {"NumberLessAMap",
     [](json& m) {
       // Scale gives the map first and the number second; swapped, the node means number minus
       // map.
       json& sub = NodeWithOp(m, "Sub");
       std::swap(sub["input"][0], sub["input"][1]);
     },
     "subtracts a map from a number"},
    {"PoolNotOverTheWholeMap",
     [](json& m) {
       // The map pooled here is 112x112, so a 3x3 window covers only a part of it.
       NodeWithOp(m, "AvgPool")["attr"]["ksize"] = Integers({1, 3, 3, 1});
     },
     "does not average the whole map"},
    {"SoftmaxAfterAConvolution",
     [](json& m) { NodeWithOp(m, "Softmax")["input"][0] = NodeWithOp(m, "_FusedConv2D")["name"]; },
     "(Softmax) does not follow a dense layer"},
    {"Cycle", [](json& m) { NodeWithOp(m, "Mul")["input"][1] = NodeWithOp(m, "Sub")["name"]; },
     "is part of a cycle"},
    {"ReadsAMissingNode", [](json& m) { NodeWithOp(m, "Squeeze")["input"][0] = "nowhere"; },
     "reads 'nowhere', which no node makes"},
    {"ConstantMissingFromTheManifest",
     [](json& m) { m["weightsManifest"][0]["weights"][0]["name"] = "elsewhere"; },
     "(Const) has no weight in the manifest"},
    {"TwoOutputsWithoutSignature",
     [](json& m) {
       // With the signature gone, the output has to be found from the graph itself, and both
       // "Identity" and the added "x" are nodes that no other reads.
       m.erase("userDefinedMetadata");
       m["modelTopology"]["node"].push_back(
           {{"name", "x"}, {"op", "Identity"}, {"input", {"input"}}});
     },
     "not exactly one output"},
    {"SignatureNamingNoNode",
     [](json& m) {
       // The node is called softmax_12, so "Softmax" matches none. The message names the output
       // without its ":0".
       m["userDefinedMetadata"]["signature"]["outputs"] = {{"Softmax:0", json::object()}};
     },
     "the model's output 'Softmax' is no node's"},
    {"SecondOutputOfANode", [](json& m) { NodeWithOp(m, "Identity")["input"][0] = "softmax_12:1"; },
     "reads output 1 of a node"},
    {"WrongPictureSize",
     [](json& m) {
       // Entry 0 is the batch, so this changes the height alone.
       NodeWithOp(m, "Placeholder")["attr"]["shape"]["shape"]["dim"][1]["size"] = "299";
     },
     "does not take 224×224 RGB pictures"},
    {"NotATensorFlowGraph", [](json& m) { m["modelTopology"]["node"] = 7; },
     "the topology is not a TensorFlow graph"},
};

class GraphRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(GraphRefusals, AreOneLineNamingTheModel) {
  Graph graph;
  const Tensor scaled = graph.Scale(graph.Scale(graph.Input(), "Mul", 2.0f), "Sub", 1.0f);
  // Only the nodes and weights that Head adds matter here; its probabilities are not used.
  graph.Head(graph.Convolution(scaled, 3, 2, true, 4, Activation::Relu6));
  json model = graph.Model();
  std::string error;
  // Loading the undamaged graph first shows that the refusal further down comes from the damage
  // and not from the graph itself.
  ASSERT_TRUE(Load(model, graph.Weights(), ContentCpuLevel::V2, error)) << error;
  GetParam().damage(model);
  // Cleared so that the checks below read only what the second load wrote.
  error.clear();
  EXPECT_FALSE(Load(model, graph.Weights(), ContentCpuLevel::V2, error));
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(error.rfind("graph/model.json: ", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().saying), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Damaged, GraphRefusals, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillane
