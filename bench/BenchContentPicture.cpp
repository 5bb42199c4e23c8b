// One picture file through the whole content check on one thread, as the scan does it: read,
// decoded (a JPEG at the smallest DCT scale that keeps the network's side), prepared and
// classified. Prints the median of each step and of the whole over RUNS runs.
#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "ContentBenchInput.h"
#include "ContentInput.h"
#include "ContentModel.h"

int main(int argc, char** argv) {
  using namespace quillane;
  using namespace quillane::bench;
  if (argc != 3) {
    fprintf(stderr, "usage: quillane_bench_content_picture MODEL_JSON PICTURE\n");
    return 2;
  }
  std::string error;
  const auto model = ContentModel::Load(argv[1], error);
  if (!model) {
    fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  ContentClassifier classifier(model);
  const int runs = getenv("RUNS") ? atoi(getenv("RUNS")) : 15;

  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
  };
  std::vector<double> readMs, decodeMs, prepareMs, classifyMs, wholeMs;
  std::vector<uint8_t> bytes;
  std::vector<float> input;
  RgbPicture picture;
  // One run more than counted: the first warms the caches and the buffers.
  for (int run = 0; run <= runs; ++run) {
    const auto start = Clock::now();
    if (!ReadWholeFile(argv[2], bytes)) {
      fprintf(stderr, "%s: cannot be read\n", argv[2]);
      return 2;
    }
    const auto read = Clock::now();
    if (DecodePicture(bytes, kContentInputSide, picture) != DecodeOutcome::Decoded) {
      fprintf(stderr, "%s: not decoded\n", argv[2]);
      return 2;
    }
    const auto decoded = Clock::now();
    PrepareContentInput(picture, input);
    const auto prepared = Clock::now();
    classifier.Classify(input.data());
    const auto classified = Clock::now();
    if (run == 0) continue;
    readMs.push_back(ms(start, read));
    decodeMs.push_back(ms(read, decoded));
    prepareMs.push_back(ms(decoded, prepared));
    classifyMs.push_back(ms(prepared, classified));
    wholeMs.push_back(ms(start, classified));
  }
  printf("%s: %zu bytes, decoded at %ux%u; median of %d runs, one thread, %s\n", argv[2],
         bytes.size(), picture.width, picture.height, runs,
         std::string(ContentCpuLevelName(model->level())).c_str());
  printf("  read %.2f ms, decode %.2f ms, prepare %.2f ms, classify %.2f ms\n", Median(readMs),
         Median(decodeMs), Median(prepareMs), Median(classifyMs));
  printf("  whole %.2f ms (target: at most 30 ms)\n", Median(wholeMs));
  return 0;
}
