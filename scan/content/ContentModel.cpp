/*
 * Turns a model.json and its weights into a ready ContentModel. The Load without a level picks one
 * and calls the other, which reads the files through ContentModelFiles; that class's own Load
 * comes back to FromText, where the network is built. A step that fails returns null at once,
 * leaving the message in `error`.
 */
#include "ContentModel.h"

#include "ContentModelFiles.h"
#include "NetworkBuilder.h"

namespace quillane {

ContentModel::ContentModel(std::unique_ptr<Network> network) : network_(std::move(network)) {}
// Defined here because the header only declares Network, and unique_ptr needs the complete type to
// delete it.
ContentModel::~ContentModel() = default;

std::shared_ptr<const ContentModel> ContentModel::Load(const std::string& modelJsonPath,
                                                       std::string& error) {
  ContentCpuLevel level;
  if (!ChooseContentCpuLevel(level, error)) return nullptr;
  return Load(modelJsonPath, level, error);
}

std::shared_ptr<const ContentModel> ContentModel::Load(const std::string& modelJsonPath,
                                                       ContentCpuLevel level, std::string& error) {
  const std::optional<ContentModelFiles> files = ContentModelFiles::Read(modelJsonPath, error);
  return files ? files->Load(level, error) : nullptr;
}

std::shared_ptr<const ContentModel> ContentModel::FromText(std::string_view modelJson,
                                                           const std::string& modelPath,
                                                           const WeightsReader& readWeights,
                                                           ContentCpuLevel level,
                                                           std::string& error) {
  // Tested before building, since kernels compiled for a higher level could stop the program on an
  // unknown instruction.
  if (!ProcessorRuns(level)) {
    error = "this processor lacks the instructions of " + std::string(ContentCpuLevelName(level));
    return nullptr;
  }
  std::unique_ptr<Network> network =
      BuildContentNetwork(modelJson, modelPath, readWeights, level, error);
  if (!network) return nullptr;
  // make_shared could not reach the private constructor.
  return std::shared_ptr<const ContentModel>(new ContentModel(std::move(network)));
}

ContentCpuLevel ContentModel::level() const { return network_->level; }

}  // namespace quillane
