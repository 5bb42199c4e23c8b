#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ContentCpuLevel.h"
#include "ContentScores.h"

namespace quillane {

// The side of the square picture the network takes.
inline constexpr int kContentInputSide = 224;

// The classifier's network, read from its model.json and the weights shard it names (in the
// same folder), checked and made ready to run once; shared read-only by every thread.
class ContentModel {
 public:
  // The loaded model, or null with `error` set to a one-line message naming the file at fault
  // (missing, truncated, not this network). Never throws.
  // Runs with the kernels of the best level this processor has (ChooseContentCpuLevel).
  static std::shared_ptr<const ContentModel> Load(const std::string& modelJsonPath,
                                                  std::string& error);
  // With the kernels of `level`; an error when this processor cannot run them.
  static std::shared_ptr<const ContentModel> Load(const std::string& modelJsonPath,
                                                  ContentCpuLevel level, std::string& error);
  ~ContentModel();
  ContentModel(const ContentModel&) = delete;
  ContentModel& operator=(const ContentModel&) = delete;

  // Reads a weights file the manifest names (a plain file name beside model.json) into
  // `bytes`, or fails with a message naming it.
  using WeightsReader = std::function<bool(const std::string& fileName, std::vector<uint8_t>& bytes,
                                           std::string& error)>;
  // From the text of a model.json already read (`modelPath` names it in messages).
  static std::shared_ptr<const ContentModel> FromText(std::string_view modelJson,
                                                      const std::string& modelPath,
                                                      const WeightsReader& readWeights,
                                                      ContentCpuLevel level, std::string& error);

  ContentCpuLevel level() const;

  struct Network;
  const Network& network() const { return *network_; }

 private:
  explicit ContentModel(std::unique_ptr<Network> network);
  std::unique_ptr<Network> network_;
};

// One thread's classifier: activation buffers of its own over one or more shared models,
// allocated once and sized for the largest, which each model in turn runs over (three
// activation buffers and an im2col matrix: 6.8 MB for the small model, 8.6 MB for the midsized
// one, so 8.6 MB for both). Classify puts up to 1 MB of matrix blocks on the stack: a thread
// that classifies needs a stack of at least 2 MB (the Windows programs are linked for 8 MB,
// Linux threads take the 8 MB of the usual `ulimit -s`).
class ContentClassifier {
 public:
  explicit ContentClassifier(std::shared_ptr<const ContentModel> model);
  // Runs any of `models` (none null) by its place among them.
  explicit ContentClassifier(std::vector<std::shared_ptr<const ContentModel>> models);
  ~ContentClassifier();
  ContentClassifier(const ContentClassifier&) = delete;
  ContentClassifier& operator=(const ContentClassifier&) = delete;

  // `input` holds kContentInputSide² pixels, rows from the top, R, G, B floats in 0..1 (what
  // ContentInputBuilder makes); `model` is the place of the model to run among those given.
  ContentScores Classify(const float* input, size_t model = 0);

 private:
  struct Buffers;
  std::vector<std::shared_ptr<const ContentModel>> models_;
  std::unique_ptr<Buffers> buffers_;
};

}  // namespace quillane
