// The content check's five scores for each picture file named on standard input, one path a
// line, for bench/false_positives.py. Prints per file a line of tab-separated fields: the
// outcome (decoded, small, big, undecodable, no_decoder,
// unreadable), the five scores in ContentClass order (empty
// unless decoded) and the path.
#include <stdio.h>

#include <iostream>
#include <string>
#include <vector>

#include "ContentBenchInput.h"
#include "ContentModel.h"

namespace {

const char* OutcomeName(quillane::DecodeOutcome outcome) {
  switch (outcome) {
    case quillane::DecodeOutcome::Decoded:
      return "decoded";
    case quillane::DecodeOutcome::TooSmall:
      return "small";
    case quillane::DecodeOutcome::TooBig:
      return "big";
    case quillane::DecodeOutcome::NoDecoder:
      return "no_decoder";
    case quillane::DecodeOutcome::Unreadable:
      return "unreadable";
    case quillane::DecodeOutcome::Undecodable:
      break;
  }
  return "undecodable";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quillane;
  using namespace quillane::bench;
  if (argc != 2) {
    fprintf(stderr, "usage: quillane_bench_content_scores MODEL_JSON < PATHS\n");
    return 2;
  }
  const auto model = LoadModelOrExit(argv[1]);
  ContentClassifier classifier(model);
  std::vector<float> input;
  std::string path;
  while (std::getline(std::cin, path)) {
    const DecodeOutcome outcome = bench::ReadContentInput(path, input);
    printf("%s", OutcomeName(outcome));
    if (outcome == DecodeOutcome::Decoded) {
      for (float score : classifier.Classify(input.data())) printf("\t%.6f", score);
    } else {
      for (size_t i = 0; i < kContentClassCount; ++i) printf("\t");
    }
    printf("\t%s\n", path.c_str());
  }
  return 0;
}
