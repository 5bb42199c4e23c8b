// Damaged or foreign model files: Load refuses each with one line naming the file at fault,
// and nothing crashes.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "ContentTestSupport.h"
#include "ModelWeights.h"
#include "TempTree.h"

namespace quillane {
namespace {

using nlohmann::json;

// Names the weights both where the shipped ones are read and where the copy is written, so that
// the copied model.json finds them beside it.
constexpr const char* kWeightsName = "group1-shard1of1";

// The model's files as a case leaves them: the parsed model.json (written back as text unless
// the case sets `text`), the weights, and which of the two are written.
struct ModelFiles {
  json model;
  // Empty means that LoadFrom writes `model` as text, so a case cannot ask for an empty model.json
  // this way.
  std::string text;
  std::string weights;
  bool writeModel = true;
  bool writeWeights = true;
};

// The reference points into `model`, so assigning through it changes what is written later. An
// unknown name throws, since a case that damaged nothing would otherwise go on to load an intact
// model.
json& LayerNamed(json& model, const std::string& name) {
  for (json& layer : model["modelTopology"]["model_config"]["config"]["layers"])
    if (layer["name"] == name) return layer;
  throw std::runtime_error("no layer " + name);
}

struct LoaderCase {
  const char* name;
  std::function<void(ModelFiles&)> damage;
  const char* fileAtFault;  // which file the message names
  const char* saying;       // a piece of the message
};

// The layer names and the byte count expected here belong to the shipped model; putting another in
// its place means changing them. MalformedJson relies on the dumped text being longer than 5000
// characters, so that the cut leaves its brackets open.
const LoaderCase kLoaderCases[] = {
    {"MissingModelFile", [](ModelFiles& f) { f.writeModel = false; }, "model.json",
     "cannot be opened"},
    {"MissingWeights", [](ModelFiles& f) { f.writeWeights = false; }, kWeightsName,
     "cannot be opened"},
    {"TruncatedWeights", [](ModelFiles& f) { f.weights.resize(f.weights.size() / 2); },
     kWeightsName, "too few"},
    {"WeightsOneByteLong", [](ModelFiles& f) { f.weights.push_back('\0'); }, kWeightsName,
     "holds 2619462 bytes"},
    {"EmptyWeights", [](ModelFiles& f) { f.weights.clear(); }, kWeightsName, "too few"},
    {"UnknownLayerClass",
     [](ModelFiles& f) { LayerNamed(f.model, "flatten_1")["class_name"] = "Lambda"; }, "model.json",
     "layer 'flatten_1' (Lambda) is of a kind this engine does not run"},
    {"UnsupportedKernelSize",
     [](ModelFiles& f) {
       LayerNamed(f.model, "Conv1")["config"]["kernel_size"] = {5, 5};
     },
     "model.json", "layer 'Conv1'"},
    {"LayerReadsUnknownLayer",
     [](ModelFiles& f) { LayerNamed(f.model, "dense_2")["inbound_nodes"][0][0][0] = "nowhere"; },
     "model.json", "reads 'nowhere'"},
    {"MalformedJson", [](ModelFiles& f) { f.text = f.model.dump().substr(0, 5000); }, "model.json",
     "not valid JSON"},
    {"WeightsOutsideTheFolder",
     [](ModelFiles& f) { f.model["weightsManifest"][0]["paths"][0] = "../group1-shard1of1"; },
     "model.json", "not named as a file beside it"},
    {"NotAKerasModel", [](ModelFiles& f) { f.text = "[1, 2, 3]"; }, "model.json",
     "no modelTopology"},
};

class ContentModelErrors : public ::testing::TestWithParam<LoaderCase> {};

ModelFiles ShippedFiles() {
  ModelFiles files;
  const std::vector<uint8_t> text = testing::FileBytes(kContentModelFile);
  files.model = json::parse(text.begin(), text.end());
  const std::vector<uint8_t> weights =
      testing::FileBytes(BesideModel(kContentModelFile, kWeightsName));
  files.weights.assign(weights.begin(), weights.end());
  return files;
}

std::shared_ptr<const ContentModel> LoadFrom(const TempTree& tree, ModelFiles files,
                                             std::string& error) {
  // `files` is the function's own copy, so filling in the text leaves the caller's untouched.
  if (files.text.empty()) files.text = files.model.dump();
  if (files.writeModel) tree.File("model.json", files.text);
  if (files.writeWeights) tree.File(kWeightsName, files.weights);
  return ContentModel::Load(tree.Path("model.json"), error);
}

TEST_P(ContentModelErrors, RefusedWithOneLineNamingTheFile) {
  const LoaderCase& c = GetParam();
  ModelFiles files = ShippedFiles();
  // The damage is done in memory before anything is written, so the shipped files stay as they are
  // for the other cases.
  c.damage(files);
  TempTree tree;
  std::string error;
  EXPECT_FALSE(LoadFrom(tree, files, error));
  // The whole path is looked for, not just some file name: in MissingWeights the message has to
  // name the weights although Load was given model.json.
  EXPECT_NE(error.find(tree.Path(c.fileAtFault)), std::string::npos) << error;
  EXPECT_NE(error.find(c.saying), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Damages, ContentModelErrors, ::testing::ValuesIn(kLoaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The undamaged copy loads: the cases above fail for their damage alone.
TEST(ContentModelErrorsControl, UndamagedCopyLoads) {
  // This goes through the same LoadFrom, so it also shows that parsing model.json and writing it
  // out again does not by itself make Load refuse it.
  TempTree tree;
  std::string error;
  EXPECT_TRUE(LoadFrom(tree, ShippedFiles(), error)) << error;
}

}  // namespace
}  // namespace quillane
