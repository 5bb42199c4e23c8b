/*
 * Leads from the text of model.json to a network ready to run. BuildContentNetwork parses the
 * text, reads the weights, and hands both to the reader for the model's format. FinishNetwork is
 * the closing stage for a reader: it checks that no weight was left over, then has the plan assign
 * its buffers. Failures travel as exceptions and become a null result with a message in
 * BuildContentNetwork.
 */
#include "NetworkBuilder.h"

#include "ModelError.h"
#include "ModelReaders.h"

namespace quillane {

std::unique_ptr<ContentModel::Network> FinishNetwork(NetworkPlan& plan, int output,
                                                     const WeightTensors& tensors,
                                                     const std::set<std::string, std::less<>>& used,
                                                     const char* owner,
                                                     const std::string& modelPath,
                                                     ContentCpuLevel level) {
  for (const auto& [name, tensor] : tensors)
    if (!used.count(name))
      throw ModelError(modelPath + ": the weight '" + name + "' belongs to no " + owner);
  try {
    return plan.Finish(output, level);
  } catch (const NetworkPlan::Unfit& unfit) {
    // The text of Unfit begins with a verb, so it completes this sentence: "the model has no
    // input".
    throw ModelError(modelPath + ": the model " + unfit.what());
  }
}

std::unique_ptr<ContentModel::Network> BuildContentNetwork(std::string_view modelJson,
                                                           const std::string& modelPath,
                                                           const WeightsReader& read,
                                                           ContentCpuLevel level,
                                                           std::string& error) {
  using nlohmann::json;
  try {
    // With exceptions switched off, parse reports bad text as a discarded value.
    const json model = json::parse(modelJson, nullptr, false);
    if (model.is_discarded()) throw ModelError(modelPath + ": not valid JSON");
    if (!model.is_object() || !model.contains("modelTopology"))
      throw ModelError(modelPath + ": no modelTopology");
    // A graph model lists TensorFlow's nodes; a layers model describes Keras layers.
    const json& topology = model["modelTopology"];
    // Either sign is enough, so a graph model without a format field is still recognised by its
    // node list.
    const bool graph = (model.contains("format") && model["format"] == "graph-model") ||
                       (topology.is_object() && topology.contains("node"));
    WeightTensors tensors = ReadWeights(
        model.contains("weightsManifest") ? model["weightsManifest"] : json(), modelPath, read);
    return graph ? ReadGraphModel(model, modelPath, std::move(tensors), level)
                 : ReadLayersModel(model, modelPath, std::move(tensors), level);
  } catch (const ModelError& e) {
    // ModelError must be caught before std::exception, its base, or its finished message would be
    // wrapped as "unreadable".
    error = e.what();
  } catch (const std::bad_alloc&) {
    error = modelPath + ": too large to load";
  } catch (const std::exception& e) {
    error = modelPath + ": unreadable (" + e.what() + ")";
  }
  return nullptr;
}

}  // namespace quillane
