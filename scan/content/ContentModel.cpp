#include "ContentModel.h"

#include <cstring>

#include "NetworkBuilder.h"
#include "ReadableFile.h"

namespace quillane {
namespace {

// Far above the model's own files (about 50 KB and 2.6 MB).
constexpr size_t kLargestModelFile = size_t{64} << 20;

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  ReadableFile file(path);
  if (file.OpenError() != 0) {
    error = path + ": cannot be opened (" + std::strerror(file.OpenError()) + ")";
    return false;
  }
  if (!file.IsRegularFile()) {
    error = path + ": not a regular file";
    return false;
  }
  bytes.clear();
  char chunk[1 << 16];
  for (;;) {
    const long long got = file.Read(chunk, sizeof chunk);
    if (got < 0) {
      error = path + ": cannot be read (" + std::strerror(errno) + ")";
      return false;
    }
    if (got == 0) return true;
    if (bytes.size() + got > kLargestModelFile) {
      error = path + ": too large for a model file";
      return false;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
}

}  // namespace

ContentModel::ContentModel(std::unique_ptr<Network> network) : network_(std::move(network)) {}
ContentModel::~ContentModel() = default;

std::shared_ptr<const ContentModel> ContentModel::Load(const std::string& modelJsonPath,
                                                       std::string& error,
                                                       const FileBytesSeen& seen) {
  ContentCpuLevel level;
  if (!ChooseContentCpuLevel(level, error)) return nullptr;
  return Load(modelJsonPath, level, error, seen);
}

std::shared_ptr<const ContentModel> ContentModel::Load(const std::string& modelJsonPath,
                                                       ContentCpuLevel level, std::string& error,
                                                       const FileBytesSeen& seen) {
  std::vector<uint8_t> text;
  if (!ReadWholeFile(modelJsonPath, text, error)) return nullptr;
  if (seen) seen(text);
  const WeightsReader read = [&](const std::string& fileName, std::vector<uint8_t>& bytes,
                                 std::string& readError) {
    if (!ReadWholeFile(BesideModel(modelJsonPath, fileName), bytes, readError)) return false;
    if (seen) seen(bytes);
    return true;
  };
  return FromText({reinterpret_cast<const char*>(text.data()), text.size()}, modelJsonPath, read,
                  level, error);
}

std::shared_ptr<const ContentModel> ContentModel::FromText(std::string_view modelJson,
                                                           const std::string& modelPath,
                                                           const WeightsReader& readWeights,
                                                           ContentCpuLevel level,
                                                           std::string& error) {
  if (!ProcessorRuns(level)) {
    error = "this processor lacks the instructions of " + std::string(ContentCpuLevelName(level));
    return nullptr;
  }
  std::unique_ptr<Network> network =
      BuildContentNetwork(modelJson, modelPath, readWeights, level, error);
  if (!network) return nullptr;
  return std::shared_ptr<const ContentModel>(new ContentModel(std::move(network)));
}

ContentCpuLevel ContentModel::level() const { return network_->level; }

}  // namespace quillane
