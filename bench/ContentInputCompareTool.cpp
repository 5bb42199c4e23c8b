// Holds the content check's decoding and input against another program's, picture by picture,
// for bench/jpeg_fidelity.py. Reads lines of three tab-separated paths: a picture, the pixels
// the other program decoded from it (R, G, B bytes, rows from the top) and the network's input
// it made of them (float32, as ContentClassifier takes it). Prints for each a line of
// tab-separated fields: whether the decoded pixels are the same (1 or 0), the largest
// difference between the two inputs, the largest difference between the scores of each class
// and the path; "undecodable" and the path when this program does not decode it.
#include <stdio.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ContentBenchInput.h"
#include "ContentInput.h"
#include "ContentModel.h"

namespace {

double LargestDifference(std::span<const float> a, std::span<const float> b) {
  double largest = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    largest = std::max(largest, std::abs(double{a[i]} - double{b[i]}));
  return largest;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quillane;
  using namespace quillane::bench;
  if (argc != 2) {
    fprintf(stderr, "usage: quillane_bench_content_input_compare MODEL_JSON < LINES\n");
    return 2;
  }
  ContentClassifier classifier(LoadModelOrExit(argv[1]));
  std::vector<float> input;
  std::vector<uint8_t> bytes, otherPixels, otherInputBytes;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream fields(line);
    std::string path, pixelsPath, inputPath;
    std::getline(fields, path, '\t');
    std::getline(fields, pixelsPath, '\t');
    std::getline(fields, inputPath, '\t');
    RgbPicture picture;
    if (!ReadWholeFile(path, bytes) || DecodePicture(bytes, picture) != DecodeOutcome::Decoded ||
        ReadContentInput(path, input) != DecodeOutcome::Decoded ||
        !ReadWholeFile(pixelsPath, otherPixels) || !ReadWholeFile(inputPath, otherInputBytes) ||
        otherInputBytes.size() != kContentInputValues * sizeof(float)) {
      printf("undecodable\t%s\n", path.c_str());
      fflush(stdout);
      continue;
    }
    std::vector<float> otherInput(kContentInputValues);
    std::copy_n(otherInputBytes.data(), otherInputBytes.size(),
                reinterpret_cast<uint8_t*>(otherInput.data()));
    const ContentScores ours = classifier.Classify(input.data());
    const ContentScores theirs = classifier.Classify(otherInput.data());
    double scoreDifference = 0;
    for (size_t c = 0; c < kContentClassCount; ++c)
      scoreDifference = std::max(scoreDifference, std::abs(double{ours[c]} - theirs[c]));
    printf("%d\t%.3g\t%.3g\t%s\n", picture.rgb == otherPixels ? 1 : 0,
           LargestDifference(input, otherInput), scoreDifference, path.c_str());
    fflush(stdout);
  }
  return 0;
}
