// The review window over 1,000 hits, each a picture: how long it takes to open, and the longest
// the window goes unserved while the grid is scrolled from the top to the bottom and the
// thumbnails come in (a stall the user would feel as a jerk). Thumbnails are made by the decoder
// worker the build puts beside the program. A plain program, so that the Windows build runs it
// under Wine as well.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "Application.h"
#include "ExecutablePath.h"
#include "FolderScan.h"
#include "Unit1.h"
#include "Utf.h"

namespace quillane::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kHits = 1000;

double Milliseconds(Clock::duration took) {
  return std::chrono::duration<double, std::milli>(took).count();
}

// kHits copies of a small ordinary picture written here: a grey 64 x 64 BMP, as small as the
// decoders take.
fs::path MakePictures() {
  const fs::path root = fs::temp_directory_path() / "quillane-bench-review";
  fs::remove_all(root);
  fs::create_directories(root);
  constexpr int kSide = 64;
  std::string bmp(54 + kSide * kSide * 3, '\x80');
  const auto put32 = [&bmp](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>(value >> (8 * i));
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, static_cast<uint32_t>(bmp.size()));
  put32(6, 0);
  put32(10, 54);
  put32(14, 40);
  put32(18, kSide);
  put32(22, kSide);
  put32(26, 1 | (24 << 16));
  put32(30, 0);
  put32(34, kSide * kSide * 3);
  for (size_t at : {38, 42, 46, 50}) put32(at, at < 46 ? 2835 : 0);
  for (int i = 0; i < kHits; ++i)
    std::ofstream(root / ("picture" + std::to_string(i) + ".jpg"), std::ios::binary) << bmp;
  return root;
}

}  // namespace
}  // namespace quillane::bench

int main() {
#ifndef _WIN32
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // the Qt back end draws off screen
#endif
  using namespace quillane;
  using namespace quillane::bench;
  const fs::path root = MakePictures();
  const std::string worker = ExecutableFolder() + kFolderSeparator + ".." + kFolderSeparator +
                             "app" + kFolderSeparator + "quillane-decoder" +
#ifdef _WIN32
                             ".exe";
#else
                             "";
#endif
  TApplication application;
  application.Initialize();
  ContentCheckSettings settings;
  settings.decoder = DecoderSettings{worker};
  settings.storePath.clear();
  application.CreateForm(Form1, std::string("/nonexistent/keywords.dll"), settings);
  for (int i = 0; i < kHits; ++i) {
    const std::string path = (root / ("picture" + std::to_string(i) + ".jpg")).string();
    Form1->Session.Add({path, Utf8ToUtf16(path)}, HitReason::Keyword);
  }
  Form1->Show();

  const auto opening = Clock::now();
  Form1->ShowReview();
  const double openMs = Milliseconds(Clock::now() - opening);
  ReviewWindow& review = *Form1->Review;

  // Scrolled a row or so at a time, each step once the thumbnails in view are shown.
  double longestPassMs = 0;
  const auto serve = [&] {
    const auto pass = Clock::now();
    Application->ProcessMessages();
    longestPassMs = std::max(longestPassMs, Milliseconds(Clock::now() - pass));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  };
  const auto scrolling = Clock::now();
  for (int item = 0; item < kHits; item += 6) {
    review.Grid->ScrollTo(item);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!review.PicturesInViewShown() && Clock::now() < deadline) serve();
  }
  const double scrollMs = Milliseconds(Clock::now() - scrolling);
  std::printf("review window, %d picture hits\n", kHits);
  std::printf("  open: %.1f ms\n", openMs);
  std::printf("  scrolled top to bottom, every thumbnail in view shown at each step: %.0f ms\n",
              scrollMs);
  std::printf("  longest pass of message processing meanwhile: %.1f ms\n", longestPassMs);
  Form1 = nullptr;
  fs::remove_all(root);
  return 0;
}
