#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ContentModel.h"
#include "FileMasks.h"
#include "FixturePaths.h"
#include "FolderScan.h"
#include "FolderWalk.h"
#include "ParallelWalk.h"
#include "TempTree.h"

namespace quillane {
namespace {

constexpr size_t kNever = SIZE_MAX;

// Writes down the hits it is told of, and asks for a stop once it has been told of
// `stopAfterHits`. The walking threads ask whether to stop before each file they examine,
// and examine it on a no: the host counts the noes.
class StoppingHost : public ParallelWalkHost {
 public:
  StoppingHost(const std::vector<std::u16string>& keywords, size_t stopAfterHits)
      : keywords_(keywords), replayKeywords_(keywords), stopAfterHits_(stopAfterHits) {}

  // Before stopping, waits until the threads have examined `files`: what they record is then
  // all the tree holds.
  void LetThreadsFinishFirst(size_t files) { threadFiles_ = files; }
  void CheckContentWith(std::shared_ptr<const ContentModel> model) { model_ = std::move(model); }

  std::vector<std::string> hits;
  uint64_t examined = 0;
  size_t ExaminedByThreads() const { return examinedByThreads_.load(); }

  // The steps of the walks run on this thread.
  void ShowPath(std::u16string_view) override {}
  void ProcessMessages() override {}
  bool StopRequested() override { return stop_.load(); }
  bool ContainsAnyKeyword(std::u16string_view foldedPath) override {
    lastMatch_ = replayKeywords_.FirstMatch(foldedPath);
    return lastMatch_.has_value();
  }
  void ReportHit(const ScanFinding& finding) override { ReportFound(finding, *lastMatch_); }
  void WaitAfterFile() override {}
  void CountExaminedFile() override { ++examined; }
  void ShowFileDone() override {}

  const CompiledKeywordSet& Keywords() const override { return keywords_; }
  void ReportFound(const ScanFinding& finding, size_t) override {
    if (!finding.keywordHit) return;
    hits.push_back(finding.file.native);
    if (hits.size() == stopAfterHits_) Stop();
  }
  void CountExaminedFiles(uint64_t files) override { examined += files; }
  bool ChecksContent() const override { return model_ != nullptr; }
  std::unique_ptr<ContentChecker> MakeContentChecker() const override {
    return std::make_unique<ContentChecker>(model_, DecoderSettings{kDecoderPath});
  }
  bool InterruptRequested() const override {
    if (stop_.load()) return true;
    examinedByThreads_.fetch_add(1);
    examinedByThreads_.notify_all();
    return false;
  }

 private:
  void Stop() {
    for (size_t seen = examinedByThreads_.load(); seen < threadFiles_;
         seen = examinedByThreads_.load())
      examinedByThreads_.wait(seen);
    stop_ = true;
  }

  CompiledKeywordSet keywords_;
  CompiledKeywordSet replayKeywords_;  // this thread's own
  std::optional<size_t> lastMatch_;
  const size_t stopAfterHits_;
  size_t threadFiles_ = 0;
  std::atomic<bool> stop_{false};
  std::shared_ptr<const ContentModel> model_;
  mutable std::atomic<size_t> examinedByThreads_{0};
};

// Folders two levels deep, each with hits only (the masks pass over the .doc files), so that
// the threads hand folders to one another; with `pictures`, fewer hits, each a picture for
// the content check, and nothing else, as the content check sees every file. Returns how many
// hits the tree holds.
size_t TreeOfHits(const TempTree& tree, bool pictures) {
  std::string picture;
  if (pictures) {
    std::ifstream in(std::filesystem::path(kContentFixtures) / "cat-224x224.png", std::ios::binary);
    picture.assign(std::istreambuf_iterator<char>(in), {});
  }
  const int folders = pictures ? 2 : 6;
  const int filesEach = pictures ? 5 : 12;
  size_t files = 0;
  for (int top = 0; top < 12; ++top) {
    for (int sub = 0; sub < folders; ++sub) {
      const std::string folder = "d" + std::to_string(top) + "/e" + std::to_string(sub) + "/";
      for (int file = 0; file < filesEach; ++file, ++files)
        tree.File(folder + "hit" + std::to_string(file) + (pictures ? ".jpg" : ".txt"), picture);
      if (!pictures) tree.File(folder + "hit.doc");
    }
  }
  return files;
}

bool IsInOrderSubsequence(const std::vector<std::string>& part,
                          const std::vector<std::string>& whole) {
  auto next = whole.begin();
  for (const std::string& item : part) {
    next = std::find(next, whole.end(), item);
    if (next == whole.end()) return false;
    ++next;
  }
  return true;
}

struct StopCase {
  const char* name;
  size_t jobs;
  bool threadsFinishFirst;  // else the threads stop at once, wherever they are
  bool content;             // pictures judged, some of them by another thread than found them
};

class ParallelScanStop : public ::testing::TestWithParam<StopCase> {};

// Whenever the stop comes, each file a thread examined before it is reported, and counted,
// in the order of the one-thread walk: a hit whose picture was still waiting to be judged too.
TEST_P(ParallelScanStop, ReportsEveryHitFoundBeforeTheStop) {
  TempTree tree;
  const size_t files = TreeOfHits(tree, GetParam().content);
  const std::vector<std::u16string> keywords{u"hit"};
  StoppingHost whole(keywords, kNever);
  FolderWalk(whole, ScanFileMasks, WalkRules{}).Walk(MakeScanPath(tree.root()));
  ASSERT_EQ(whole.hits.size(), files);

  const size_t stopAfterHits = 5;
  StoppingHost host(keywords, stopAfterHits);
  if (GetParam().threadsFinishFirst) host.LetThreadsFinishFirst(files);
  if (GetParam().content) {
    std::string error;
    std::shared_ptr<const ContentModel> model = ContentModel::Load(kContentModelFile, error);
    ASSERT_TRUE(model) << error;
    host.CheckContentWith(std::move(model));
  }
  ParallelWalk(host, WalkRules{}, GetParam().jobs).Walk(MakeScanPath(tree.root()));

  EXPECT_GE(host.hits.size(), stopAfterHits);
  // A thread waiting for a picture's decoder asks too, so with pictures the noes only bound
  // what the threads examined.
  if (GetParam().content)
    EXPECT_LE(host.hits.size(), host.ExaminedByThreads());
  else
    EXPECT_EQ(host.hits.size(), host.ExaminedByThreads());
  EXPECT_EQ(host.examined, host.hits.size());
  EXPECT_TRUE(IsInOrderSubsequence(host.hits, whole.hits));
  if (GetParam().threadsFinishFirst) {
    EXPECT_EQ(host.hits, whole.hits);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, ParallelScanStop,
    ::testing::Values(StopCase{"OneThreadFinishedFirst", 1, true, false},
                      StopCase{"TwoThreadsFinishedFirst", 2, true, false},
                      StopCase{"FourThreadsFinishedFirst", 4, true, false},
                      StopCase{"OneThreadStoppedAtOnce", 1, false, false},
                      StopCase{"TwoThreadsStoppedAtOnce", 2, false, false},
                      StopCase{"FourThreadsStoppedAtOnce", 4, false, false},
                      StopCase{"TwoThreadsCheckingContentFinishedFirst", 2, true, true},
                      StopCase{"FourThreadsCheckingContentStoppedAtOnce", 4, false, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quillane
