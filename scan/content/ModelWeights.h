#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ContentModel.h"

namespace quillane {

// Reads a weights file the manifest names (a plain file name beside model.json), or fails
// with a message naming it.
using WeightsReader = std::function<bool(const std::string& fileName, std::vector<uint8_t>& bytes,
                                         std::string& error)>;

struct WeightTensor {
  std::vector<int64_t> shape;
  std::vector<float> values;
};
using WeightTensors = std::map<std::string, WeightTensor, std::less<>>;

// The tensors of a TensorFlow.js weights manifest, read through `read` and dequantised
// (value = q·scale + min) as TensorFlow.js does. Throws ModelError naming `modelPath` or the
// weights file: a file whose size differs from what its tensors take is refused.
WeightTensors ReadWeights(const nlohmann::json& manifest, const std::string& modelPath,
                          const WeightsReader& read);

// Whether the manifest names a file beside the model, and nothing that would lead elsewhere.
bool IsPlainFileName(const std::string& name);

// The path of a file named in the manifest: beside the model file.
std::string BesideModel(const std::string& modelPath, const std::string& fileName);

}  // namespace quillane
