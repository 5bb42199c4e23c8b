// The content check's network beside OpenCV's DNN module running the same network (the ONNX
// file bench/content_onnx.py makes), both on one thread, called in turn on the same inputs so
// that both see the same load. First checks that the two give the same scores, so that the
// times compare one network; then prints each one's median time per picture and the ratio.
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/dnn.hpp>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "ContentBenchInput.h"
#include "ContentModel.h"

namespace quillane::bench {
namespace {

constexpr int kSide = kContentInputSide;
constexpr int kWarmUp = 3;

// OpenCV's blob, channels first, from our input, channels last.
cv::Mat ToBlob(const std::vector<float>& input) {
  const int shape[] = {1, 3, kSide, kSide};
  cv::Mat blob(4, shape, CV_32F);
  float* planes = blob.ptr<float>();
  for (int pixel = 0; pixel < kSide * kSide; ++pixel)
    for (int channel = 0; channel < 3; ++channel)
      planes[channel * kSide * kSide + pixel] = input[pixel * 3 + channel];
  return blob;
}

// Smooth colour ramps, for when no picture is given: something with structure, never random.
std::vector<float> RampInput(int seed) {
  std::vector<float> input(kSide * kSide * 3);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      for (int c = 0; c < 3; ++c)
        input[(y * kSide + x) * 3 + c] =
            0.5f + 0.5f * std::sin(0.03f * (x * (c + 1) + y * (seed + 2)) + seed);
  return input;
}

const char* OnOff(int feature) { return cv::checkHardwareSupport(feature) ? "on" : "off"; }

}  // namespace
}  // namespace quillane::bench

int main(int argc, char** argv) {
  using namespace quillane;
  using namespace quillane::bench;
  if (argc < 3) {
    fprintf(stderr, "usage: quillane_bench_content_network MODEL_JSON MODEL_ONNX [PICTURE...]\n");
    return 2;
  }
  const auto model = LoadModelOrExit(argv[1]);
  ContentClassifier ours(model);
  cv::setNumThreads(1);
  cv::dnn::Net theirs = cv::dnn::readNetFromONNX(argv[2]);
  theirs.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
  theirs.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);

  std::vector<std::vector<float>> inputs;
  for (int i = 3; i < argc; ++i) {
    std::vector<float> input;
    if (ReadContentInput(argv[i], input) == DecodeOutcome::Decoded)
      inputs.push_back(std::move(input));
    else
      fprintf(stderr, "%s: not decoded, left out\n", argv[i]);
  }
  if (inputs.empty())
    for (int seed = 0; seed < 4; ++seed) inputs.push_back(RampInput(seed));
  std::vector<cv::Mat> blobs;
  for (const auto& input : inputs) blobs.push_back(ToBlob(input));

  auto runTheirs = [&](size_t i) {
    theirs.setInput(blobs[i]);
    return theirs.forward().clone();
  };

  // The same network: every score of every input within a small tolerance of the other's.
  float largest = 0;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const ContentScores mine = ours.Classify(inputs[i].data());
    const cv::Mat other = runTheirs(i);
    printf("input %zu  ours", i);
    for (float s : mine) printf(" %.5f", s);
    printf("  opencv");
    for (size_t c = 0; c < kContentClassCount; ++c) {
      printf(" %.5f", other.at<float>(0, c));
      largest = std::max(largest, std::abs(mine[c] - other.at<float>(0, c)));
    }
    printf("\n");
  }
  printf("largest score difference, ours against OpenCV: %.2e over %zu inputs\n", largest,
         inputs.size());

  const int rounds = getenv("ROUNDS") ? atoi(getenv("ROUNDS")) : 40;
  for (int i = 0; i < kWarmUp; ++i) {
    ours.Classify(inputs[0].data());
    runTheirs(0);
  }
  std::vector<double> oursWall, oursCpu, theirsWall, theirsCpu;
  for (int round = 0; round < rounds; ++round) {
    const size_t i = round % inputs.size();
    auto timeOurs = [&] {
      const Took took = TimeCall([&] { ours.Classify(inputs[i].data()); });
      oursWall.push_back(took.wallMs);
      oursCpu.push_back(took.cpuMs);
    };
    auto timeTheirs = [&] {
      const Took took = TimeCall([&] { runTheirs(i); });
      theirsWall.push_back(took.wallMs);
      theirsCpu.push_back(took.cpuMs);
    };
    // Who goes first alternates, so neither always follows the other's cache traffic.
    if (round % 2) {
      timeOurs();
      timeTheirs();
    } else {
      timeTheirs();
      timeOurs();
    }
  }
  printf("one thread, %d rounds; ours on %s; OpenCV %s with AVX %s, AVX2 %s, FMA3 %s, AVX-512 %s\n",
         rounds, std::string(ContentCpuLevelName(model->level())).c_str(), CV_VERSION,
         OnOff(CV_CPU_AVX), OnOff(CV_CPU_AVX2), OnOff(CV_CPU_FMA3), OnOff(CV_CPU_AVX_512F));
  printf("  median ms per picture    wall   thread CPU\n");
  const double wall[] = {Median(oursWall), Median(theirsWall)};
  const double cpu[] = {Median(oursCpu), Median(theirsCpu)};
  printf("  ours                  %7.2f   %7.2f\n", wall[0], cpu[0]);
  printf("  OpenCV                %7.2f   %7.2f\n", wall[1], cpu[1]);
  printf("  ours / OpenCV         %7.2fx  %7.2fx\n", wall[0] / wall[1], cpu[0] / cpu[1]);
  return 0;
}
