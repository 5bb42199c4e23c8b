#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ContentInput.h"
#include "ContentModel.h"
#include "FixturePaths.h"
#include "PictureDecoding.h"

namespace quillane::testing {

inline std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A fixture picture decoded as the scan decodes pictures and made into the network's input.
inline bool FixtureInput(const std::string& file, RgbPicture& picture, std::vector<float>& input) {
  const std::vector<uint8_t> bytes = FileBytes(std::string(kContentFixtures) + "/" + file);
  if (DecodePicture(bytes, picture) != DecodeOutcome::Decoded) return false;
  PrepareContentInput(picture, input);
  return true;
}

}  // namespace quillane::testing
