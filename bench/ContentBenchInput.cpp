/*
 * Turns a picture file into the network's input by reading it whole into memory and decoding those
 * bytes through a builder whose callback fills the caller's vector, and adds model loading and a
 * median for the bench programs.
 */
#include "ContentBenchInput.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "ContentInput.h"
#include "ContentModel.h"

namespace quillane::bench {

std::shared_ptr<const ContentModel> LoadModelOrExit(const char* modelJson) {
  std::string error;
  auto model = ContentModel::Load(modelJson, error);
  if (!model) {
    fprintf(stderr, "%s\n", error.c_str());
    exit(2);
  }
  return model;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  // One read of the whole size: copying character by character took four times as long.
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return false;
  // The file was opened at its end, so the position is its size.
  const std::streamoff size = file.tellg();
  if (size < 0) return false;
  bytes.resize(static_cast<size_t>(size));
  file.seekg(0);
  // A short read sets the stream's fail bit and gives false, with `bytes` already resized.
  return static_cast<bool>(file.read(reinterpret_cast<char*>(bytes.data()), size));
}

DecodeOutcome ReadContentInput(const std::string& path, std::vector<float>& input) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return DecodeOutcome::Undecodable;
  return DecodeContentInput(bytes, input);
}

DecodeOutcome DecodeContentInput(std::span<const uint8_t> bytes, std::vector<float>& input) {
  ContentInputBuilder builder([&input](std::span<const float> values, const FramePosition&) {
    // Only this callback writes `input`, so when no frame arrives the vector keeps its earlier
    // values.
    input.assign(values.begin(), values.end());
    return false;
  });
  return DecodePicture(bytes, 1, builder);
}

double Median(std::vector<double>& samples) {
  // Needs at least one sample; for 9, 1, 5, 3 the index is 2 and the result 5.
  const auto middle = samples.begin() + samples.size() / 2;
  std::nth_element(samples.begin(), middle, samples.end());
  return *middle;
}

}  // namespace quillane::bench
