// The scan as the window runs it: label, message processing after every keyword that misses,
// the 5 ms wait, counters and status text. Reports the cost per examined file beyond the wait.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "Application.h"
#include "BenchKeywords.h"
#include "Unit1.h"
#include "Utf.h"

namespace quillane::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 200;
constexpr double kWaitMs = 5.0;

void BM_WindowScan_PerFile(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / "quillane-bench-window";
  fs::remove_all(root);
  for (int i = 0; i < kFiles; ++i) {
    const fs::path file = root / ("folder" + std::to_string(i % 10)) /
                          ("旅遊照片_holiday_" + std::to_string(i) + ".jpg");
    fs::create_directories(file.parent_path());
    std::ofstream{file};
  }
  TApplication application;
  application.Initialize();
  application.CreateForm(Form1, std::string("/nonexistent/keywords.dll"));
  const std::vector<std::u16string> avoid{Utf8ToUtf16(root.string()), u"folder", u"旅游照片",
                                          u"holiday", u".jpg"};
  Form1->ListBox_WindowsTitleList_Official->SetEntries(
      MissingKeywords(static_cast<size_t>(state.range(0)), avoid));
  Form1->cbb1->SetPath(root.string());
  Form1->Show();

  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Form1->Button_StatScan->Click();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ms / 1000.0);
    state.counters["beyond_wait/file"] = benchmark::Counter((ms / kFiles - kWaitMs) * 1e-3);
  }
  fs::remove_all(root);
}
BENCHMARK(BM_WindowScan_PerFile)
    ->Arg(0)
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillane::bench

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // the Qt back end draws off screen
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
