// The scan as the window runs it: label, message processing after every keyword that misses,
// the 5 ms wait, counters and status text. Prints the cost per examined file beyond the wait,
// the median of a few scans, with no keywords and with 1,000 that all miss. A plain program, so
// that the Windows build runs it under Wine as well.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Application.h"
#include "BenchKeywords.h"
#include "Unit1.h"
#include "Utf.h"

namespace quillane::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 200;
constexpr int kScans = 5;
constexpr double kWaitMs = 5.0;

fs::path MakeTree() {
  const fs::path root = fs::temp_directory_path() / "quillane-bench-window";
  fs::remove_all(root);
  for (int i = 0; i < kFiles; ++i) {
    const fs::path file = root / ("folder" + std::to_string(i % 10)) /
                          Utf8ToUtf16("旅遊照片_holiday_" + std::to_string(i) + ".jpg");
    fs::create_directories(file.parent_path());
    std::ofstream{file};
  }
  return root;
}

// Milliseconds per examined file beyond the wait, the median of kScans scans.
double BeyondWaitPerFile(const fs::path& root, size_t keywords) {
  TApplication application;
  application.Initialize();
  application.CreateForm(Form1, std::string("/nonexistent/keywords.dll"));
  const std::u16string rootText = root.u16string();
  Form1->ListBox_WindowsTitleList_Official->SetEntries(
      MissingKeywords(keywords, {rootText, u"folder", u"旅游照片", u"holiday", u".jpg"}));
  Form1->cbb1->SetPath(Utf16ToUtf8(rootText));
  Form1->Show();
  std::vector<double> perFile;
  for (int scan = 0; scan < kScans; ++scan) {
    const auto start = std::chrono::steady_clock::now();
    Form1->Button_StatScan->Click();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    perFile.push_back(took.count() / kFiles - kWaitMs);
  }
  Form1 = nullptr;
  std::sort(perFile.begin(), perFile.end());
  return perFile[perFile.size() / 2];
}

}  // namespace
}  // namespace quillane::bench

int main() {
#ifndef _WIN32
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // the Qt back end draws off screen
#endif
  using namespace quillane::bench;
  const fs::path root = MakeTree();
  std::printf(
      "window scan, %d files, median of %d scans: ms per examined file beyond the 5 ms wait\n",
      kFiles, kScans);
  for (const size_t keywords : {size_t{0}, size_t{1000}})
    std::printf("  %5zu keywords: %.2f ms\n", keywords, BeyondWaitPerFile(root, keywords));
  fs::remove_all(root);
  return 0;
}
