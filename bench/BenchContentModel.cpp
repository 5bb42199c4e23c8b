// The content classifiers: one picture through the small network and through the midsized one
// on one core, with the kernels of each processor level this machine runs; and the input's
// resize from a photo-sized picture.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "ContentInput.h"
#include "ContentModel.h"

namespace {

using namespace quillane;

// A smooth pattern of the given size: what a decoded photo looks like to the resize.
RgbPicture Pattern(uint32_t width, uint32_t height) {
  RgbPicture picture{width, height, {}};
  picture.rgb.resize(size_t{width} * height * 3);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      for (uint32_t c = 0; c < 3; ++c)
        picture.rgb[(size_t{y} * width + x) * 3 + c] = static_cast<uint8_t>((x * (c + 1) + y) / 3);
  return picture;
}

void BM_Classify(benchmark::State& state, const char* modelJson, ContentCpuLevel level) {
  if (!ProcessorRuns(level)) {
    state.SkipWithError("this processor cannot run this level");
    return;
  }
  std::string error;
  const auto model = ContentModel::Load(modelJson, level, error);
  if (!model) {
    state.SkipWithError(error.c_str());
    return;
  }
  ContentClassifier classifier(model);
  std::vector<float> input;
  PrepareContentInput(Pattern(320, 240), input);
  for (auto _ : state) benchmark::DoNotOptimize(classifier.Classify(input.data()));
}
BENCHMARK_CAPTURE(BM_Classify, small_x86_64_v3, QUILLANE_CONTENT_MODEL, ContentCpuLevel::V3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Classify, small_x86_64_v2, QUILLANE_CONTENT_MODEL, ContentCpuLevel::V2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Classify, mid_x86_64_v3, QUILLANE_CONTENT_MID_MODEL, ContentCpuLevel::V3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Classify, mid_x86_64_v2, QUILLANE_CONTENT_MID_MODEL, ContentCpuLevel::V2)
    ->Unit(benchmark::kMillisecond);

void BM_PrepareInput(benchmark::State& state) {
  const RgbPicture picture = Pattern(1024, 768);
  std::vector<float> input;
  for (auto _ : state) {
    PrepareContentInput(picture, input);
    benchmark::DoNotOptimize(input.data());
  }
}
BENCHMARK(BM_PrepareInput)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
