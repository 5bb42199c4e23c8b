// The content model's loader on any model.json text, a layers or a graph model, and weights:
// the input is the text, a NUL byte, then the bytes every weights file the manifest names
// reads as. Loading either fails with one line or gives a network that classifies a picture
// into scores that, when finite, sum to 1.

#include <cmath>

#include "ContentModel.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillane;
  const std::string_view bytes = fuzz::AsBytes(data, size);
  const size_t nul = bytes.find('\0');
  const std::string_view text = bytes.substr(0, nul);
  const std::string_view weights = nul == bytes.npos ? std::string_view() : bytes.substr(nul + 1);
  const ContentModel::WeightsReader read = [&](const std::string&, std::vector<uint8_t>& out,
                                               std::string&) {
    out.assign(weights.begin(), weights.end());
    return true;
  };
  std::string error;
  const auto model = ContentModel::FromText(text, "model.json", read, ContentCpuLevel::V2, error);
  if (!model) {
    FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
    return 0;
  }
  ContentClassifier classifier(model);
  std::vector<float> input(size_t{kContentInputSide} * kContentInputSide * 3);
  for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<float>(i % 251) / 250.0f;
  const ContentScores scores = classifier.Classify(input.data());
  double sum = 0;
  bool finite = true;
  for (const float s : scores) {
    finite = finite && std::isfinite(s);
    sum += s;
  }
  if (finite) FUZZ_CHECK(std::abs(sum - 1.0) < 1e-3);
  return 0;
}
