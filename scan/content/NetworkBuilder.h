#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ContentCpuLevel.h"
#include "ContentNetwork.h"
#include "ModelWeights.h"

namespace quillane {

// The network a TensorFlow.js layers or graph model describes (`modelJson`, the text of the file at
// `modelPath`) with the weights `read` supplies, made ready to run with the kernels of
// `level`; null with `error` set to one line naming the file at fault when the text is not
// JSON, a layer is of a kind or shape this engine does not run, or the weights do not fit.
// Never throws.
std::unique_ptr<ContentModel::Network> BuildContentNetwork(std::string_view modelJson,
                                                           const std::string& modelPath,
                                                           const WeightsReader& read,
                                                           ContentCpuLevel level,
                                                           std::string& error);

}  // namespace quillane
