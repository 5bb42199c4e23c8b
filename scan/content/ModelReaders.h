#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "ContentNetwork.h"
#include "ModelWeights.h"
#include "NetworkPlan.h"

namespace quillane {

// The network of a parsed model.json, from its tensors (ReadWeights). Both throw ModelError
// naming `modelPath` and the layer or node at fault.

// The network `plan` makes of the reader's steps, once every tensor of `tensors` is among `used`
// (a weight no `owner`, layer or node, took is refused).
std::unique_ptr<ContentModel::Network> FinishNetwork(NetworkPlan& plan, int output,
                                                     const WeightTensors& tensors,
                                                     const std::set<std::string, std::less<>>& used,
                                                     const char* owner,
                                                     const std::string& modelPath,
                                                     ContentCpuLevel level);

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
