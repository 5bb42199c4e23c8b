#include "ContentBenchInput.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "ContentInput.h"
#include "ContentModel.h"

namespace quillane::bench {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

DecodeOutcome ReadContentInput(const std::string& path, std::vector<float>& input) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return DecodeOutcome::Undecodable;
  RgbPicture picture;
  const DecodeOutcome outcome = DecodePicture(bytes, kContentInputSide, picture);
  if (outcome == DecodeOutcome::Decoded) PrepareContentInput(picture, input);
  return outcome;
}

double Median(std::vector<double>& samples) {
  const auto middle = samples.begin() + samples.size() / 2;
  std::nth_element(samples.begin(), middle, samples.end());
  return *middle;
}

}  // namespace quillane::bench
