#include "ContentModelFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "ModelWeights.h"
#include "ReadableFile.h"

namespace quillane {
namespace {

// Far above the model's own files (about 130 KB and 4 MB).
constexpr size_t kLargestModelFile = size_t{64} << 20;

// Opens a model file, refusing what is no regular file or is too large for one.
bool OpenModelFile(const std::string& path, ReadableFile& file, std::string& error) {
  file = ReadableFile(path);
  if (file.OpenError() != 0) {
    error = path + ": cannot be opened (" + std::strerror(file.OpenError()) + ")";
    return false;
  }
  if (!file.IsRegularFile()) {
    error = path + ": not a regular file";
    return false;
  }
  return true;
}

// Calls `take` with each piece of the file's bytes, to its end (which need not be the size the
// system gave: the file may be growing).
template <typename Take>
bool ReadPieces(const std::string& path, std::string& error, Take take) {
  ReadableFile file;
  if (!OpenModelFile(path, file, error)) return false;
  uint64_t had = 0;
  char chunk[1 << 16];
  for (;;) {
    const long long got = file.Read(chunk, sizeof chunk);
    if (got < 0) {
      error = path + ": cannot be read (" + std::strerror(errno) + ")";
      return false;
    }
    if (got == 0) return true;
    had += static_cast<uint64_t>(got);
    if (had > kLargestModelFile) {
      error = path + ": too large for a model file";
      return false;
    }
    take(chunk, static_cast<size_t>(got));
  }
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  bytes.clear();
  return ReadPieces(path, error, [&](const char* piece, size_t size) {
    bytes.insert(bytes.end(), piece, piece + size);
  });
}

bool HashWholeFile(const std::string& path, Sha256& hash, std::string& error) {
  return ReadPieces(path, error, [&](const char* piece, size_t size) { hash.Add(piece, size); });
}

// The weights files the manifest of `json` names as plain files beside it, in its order, each
// once; nothing of what is malformed (the model's reader refuses it with the reason).
std::vector<std::string> WeightsFileNames(const std::vector<uint8_t>& json) {
  const nlohmann::json model = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  std::vector<std::string> names;
  if (!model.is_object() || !model.contains("weightsManifest")) return names;
  const nlohmann::json& manifest = model["weightsManifest"];
  if (!manifest.is_array()) return names;
  for (const nlohmann::json& group : manifest) {
    if (!group.is_object() || !group.contains("paths") || !group["paths"].is_array()) continue;
    for (const nlohmann::json& path : group["paths"]) {
      if (!path.is_string() || !IsPlainFileName(path.get<std::string>())) continue;
      const std::string name = path.get<std::string>();
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  }
  return names;
}

}  // namespace

std::optional<ContentModelFiles> ContentModelFiles::Read(const std::string& modelJsonPath,
                                                         std::string& error) {
  ContentModelFiles files;
  files.path_ = modelJsonPath;
  std::vector<uint8_t> json;
  if (!ReadWholeFile(modelJsonPath, json, error)) return std::nullopt;
  Sha256 hash;
  hash.Add(json.data(), json.size());
  files.weightsFiles_ = WeightsFileNames(json);
  // The weights are only hashed here, through a small buffer: most scans that read them now
  // never load them (the results store knows their verdicts), and a few MB of fresh memory
  // would cost them more than the hash.
  for (const std::string& name : files.weightsFiles_)
    if (!HashWholeFile(BesideModel(modelJsonPath, name), hash, error)) return std::nullopt;
  files.digest_ = hash.Finish();
  return files;
}

std::shared_ptr<const ContentModel> ContentModelFiles::Load(ContentCpuLevel level,
                                                            std::string& error) const {
  std::vector<uint8_t> json;
  if (!ReadWholeFile(path_, json, error)) return nullptr;
  Sha256 hash;
  hash.Add(json.data(), json.size());
  std::vector<std::vector<uint8_t>> weights(weightsFiles_.size());
  for (size_t i = 0; i < weightsFiles_.size(); ++i) {
    if (!ReadWholeFile(BesideModel(path_, weightsFiles_[i]), weights[i], error)) return nullptr;
    hash.Add(weights[i].data(), weights[i].size());
  }
  // The verdicts these files were to be known by must be this model's.
  if (hash.Finish() != digest_ || WeightsFileNames(json) != weightsFiles_) {
    error = path_ + ": changed since it was first read";
    return nullptr;
  }
  const ContentModel::WeightsReader read = [&](const std::string& name, std::vector<uint8_t>& bytes,
                                               std::string& readError) {
    const auto held = std::find(weightsFiles_.begin(), weightsFiles_.end(), name);
    if (held == weightsFiles_.end()) {
      readError = BesideModel(path_, name) + ": cannot be read";
      return false;
    }
    bytes = std::move(weights[held - weightsFiles_.begin()]);
    return true;
  };
  return ContentModel::FromText({reinterpret_cast<const char*>(json.data()), json.size()}, path_,
                                read, level, error);
}

}  // namespace quillane
