#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ContentModel.h"
#include "PictureDecoding.h"

namespace quillane::bench {

// The model at `modelJson`; on failure its error goes to stderr and the program ends with 2.
std::shared_ptr<const ContentModel> LoadModelOrExit(const char* modelJson);

// Reads a picture file and makes the network's input from it as the scan's decoder worker
// does: decoded at full size, its rows resized as they come. A file that cannot be read is
// Undecodable.
DecodeOutcome ReadContentInput(const std::string& path, std::vector<float>& input);

// The same from the file's bytes.
DecodeOutcome DecodeContentInput(std::span<const uint8_t> bytes, std::vector<float>& input);

// The file's bytes, or false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

// The middle of the samples (the upper middle of an even count); they are reordered.
double Median(std::vector<double>& samples);

}  // namespace quillane::bench
