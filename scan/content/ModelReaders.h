#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "ContentNetwork.h"
#include "ModelWeights.h"

namespace quillane {

// The network of a parsed model.json, from its tensors (ReadWeights). Both throw ModelError
// naming `modelPath` and the layer or node at fault.

// A TensorFlow.js layers model: a Keras functional model under modelTopology.
std::unique_ptr<ContentModel::Network> ReadLayersModel(const nlohmann::json& model,
                                                       const std::string& modelPath,
                                                       WeightTensors tensors,
                                                       ContentCpuLevel level);

// A TensorFlow.js graph model: a TensorFlow graph under modelTopology.node.
std::unique_ptr<ContentModel::Network> ReadGraphModel(const nlohmann::json& model,
                                                      const std::string& modelPath,
                                                      WeightTensors tensors, ContentCpuLevel level);

}  // namespace quillane
