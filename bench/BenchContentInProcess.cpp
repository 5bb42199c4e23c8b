// The content check as it ran before the decoder workers: each file of a folder told apart by
// its first bytes, decoded and classified in this process, on JOBS threads that take the files
// in turn. content_scan.py times it beside `quillane-scan --content` on the same folder. Prints
// how many files were checked and how many reached the default threshold.
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ContentBenchInput.h"
#include "ContentDecoding.h"
#include "ContentModel.h"
#include "ContentVerdict.h"

namespace {

using namespace quillane;

struct Counts {
  std::atomic<int> checked{0};
  std::atomic<int> hits{0};
};

// What one thread does with one file: the scan's sniffing, then the in-process decode.
void CheckFile(const std::string& path, ContentClassifier& classifier, Counts& counts) {
  ReadableFile file(path);
  uint8_t head[kContentSniffBytes];
  const long long read = file.ReadAt(0, reinterpret_cast<char*>(head), sizeof head);
  if (read <= 0) return;
  const ContentKind kind = SniffContent({head, static_cast<size_t>(read)});
  if (kind == ContentKind::None) return;
  std::optional<ContentScores> highest;
  DecodeForContent(file, kind, kDefaultContentFrames,
                   [&](std::span<const float> input, const FramePosition&) {
                     const ContentScores scores = classifier.Classify(input.data());
                     if (!highest || ExplicitScore(scores) > ExplicitScore(*highest))
                       highest = scores;
                     return true;
                   });
  if (!highest) return;
  ++counts.checked;
  if (ExplicitScore(*highest) >= kDefaultContentThreshold) ++counts.hits;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quillane;
  using namespace quillane::bench;
  if (argc != 4) {
    fprintf(stderr, "usage: quillane_bench_content_in_process MODEL_JSON FOLDER JOBS\n");
    return 2;
  }
  const auto model = LoadModelOrExit(argv[1]);
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(argv[2]))
    if (entry.is_regular_file()) paths.push_back(entry.path().string());
  std::sort(paths.begin(), paths.end());  // the walk's order is the folder's; any fixed one does
  const int jobs = std::max(1, atoi(argv[3]));

  PrepareDecoders();
  Counts counts;
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < jobs; ++i) {
    threads.emplace_back([&] {
      ContentClassifier classifier(model);
      for (size_t taken; (taken = next++) < paths.size();)
        CheckFile(paths[taken], classifier, counts);
    });
  }
  for (std::thread& thread : threads) thread.join();
  printf("%zu files, %d checked, %d at or above %.1f\n", paths.size(), counts.checked.load(),
         counts.hits.load(), kDefaultContentThreshold);
  return 0;
}
