#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ContentCpuLevel.h"
#include "ContentModel.h"
#include "Sha256.h"

namespace quillane {

// A model's files: model.json and the weights files its manifest names, hashed when first read,
// and loaded (perhaps much later) only when they still hash the same, so that what is known by
// the hash is always the model that runs.
class ContentModelFiles {
 public:
  // The files of the model at `modelJsonPath`; none with `error` set to one line naming the
  // file that could not be read. A manifest that makes no sense is left for Load to refuse.
  static std::optional<ContentModelFiles> Read(const std::string& modelJsonPath,
                                               std::string& error);

  // What tells these files from any others: model.json's bytes, then each weights file's in
  // the manifest's order.
  const Sha256Digest& Digest() const { return digest_; }

  // The model these files make, with the kernels of `level`; null with `error` set, also when
  // they changed since Read.
  std::shared_ptr<const ContentModel> Load(ContentCpuLevel level, std::string& error) const;

 private:
  std::string path_;
  std::vector<std::string> weightsFiles_;  // as the manifest names them, in its order
  Sha256Digest digest_{};
};

}  // namespace quillane
