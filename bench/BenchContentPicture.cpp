// One picture file through the whole content check on one thread, as the scan does it: read,
// decoded at full size with each row resized into the network's input as it comes, and
// classified. Prints the median of each step and of the whole over RUNS runs.
#include <stdio.h>
#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "ContentBenchInput.h"
#include "ContentModel.h"
#include "PictureHeaderSides.h"

int main(int argc, char** argv) {
  using namespace quillane;
  using namespace quillane::bench;
  if (argc != 3) {
    fprintf(stderr, "usage: quillane_bench_content_picture MODEL_JSON PICTURE\n");
    return 2;
  }
  const auto model = LoadModelOrExit(argv[1]);
  ContentClassifier classifier(model);
  const int runs = getenv("RUNS") ? atoi(getenv("RUNS")) : 15;

  std::vector<uint8_t> bytes;
  std::vector<float> input;
  DecodeOutcome outcome = DecodeOutcome::Decoded;
  bool read = true;
  // The steps in order; each one's wall times, and the sums of a run.
  constexpr int kSteps = 3;
  const char* names[kSteps] = {"read", "decode and prepare", "classify"};
  const std::function<void()> steps[kSteps] = {
      [&] { read = ReadWholeFile(argv[2], bytes); },
      [&] { outcome = DecodeContentInput(bytes, input); },
      [&] { classifier.Classify(input.data()); },
  };
  std::vector<double> stepMs[kSteps], wholeWall, wholeCpu;
  // One run more than counted: the first warms the caches and the buffers.
  for (int run = 0; run <= runs; ++run) {
    Took whole;
    for (int step = 0; step < kSteps; ++step) {
      const Took took = TimeCall(steps[step]);
      if (!read || outcome != DecodeOutcome::Decoded) {
        fprintf(stderr, "%s: %s\n", argv[2], read ? "not decoded" : "cannot be read");
        return 2;
      }
      stepMs[step].push_back(took.wallMs);
      whole.wallMs += took.wallMs;
      whole.cpuMs += took.cpuMs;
    }
    if (run == 0) continue;
    wholeWall.push_back(whole.wallMs);
    wholeCpu.push_back(whole.cpuMs);
  }
  const auto sides = SidesFromPictureHeader(bytes);
  printf("%s: %zu bytes, %ux%u; median of %d runs, one thread, %s\n", argv[2], bytes.size(),
         sides ? sides->width : 0, sides ? sides->height : 0, runs,
         std::string(ContentCpuLevelName(model->level())).c_str());
  printf(" ");
  for (int step = 0; step < kSteps; ++step) {
    stepMs[step].erase(stepMs[step].begin());
    printf(" %s %.2f ms%s", names[step], Median(stepMs[step]), step + 1 < kSteps ? "," : "\n");
  }
  printf("  whole %.2f ms wall, %.2f ms thread CPU (target: at most 30 ms)\n", Median(wholeWall),
         Median(wholeCpu));
  return 0;
}
