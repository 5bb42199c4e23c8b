// The folder walk with the keyword test of a host, against `find -type f` on the same tree.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BenchKeywords.h"
#include "FileMasks.h"
#include "FolderScan.h"
#include "Unit_Tolvane_StringSearch.h"
#include "Utf.h"

extern char** environ;

namespace quillane::bench {
namespace {

namespace fs = std::filesystem;

// A host that does the keyword test and nothing else: no wait, no message processing, no
// display, so what is timed is the walk, the masks, the fold and the test.
class KeywordOnlyHost : public ScanHost {
 public:
  explicit KeywordOnlyHost(const std::vector<std::u16string>& keywords) : keywords_(keywords) {}
  void ShowPath(std::u16string_view) override {}
  void ProcessMessages() override {}
  bool StopRequested() override { return false; }
  bool ContainsAnyKeyword(std::u16string_view foldedPath) override {
    return quillane::ContainsAnyKeyword(foldedPath, keywords_);
  }
  void ReportHit(const ScanFinding&) override { ++hits; }
  void WaitAfterFile() override {}
  void CountExaminedFile() override { ++examined; }
  void ShowFileDone() override {}

  size_t examined = 0;
  size_t hits = 0;

 private:
  const std::vector<std::u16string>& keywords_;
};

struct Tree {
  fs::path root;
  size_t files = 0;
  size_t folders = 0;
  std::vector<std::u16string> pieces;  // what its names are made of, for keyword checks
};

// Names mixing English, pinyin, Simplified and Traditional Chinese, deterministic.
class NameMaker {
 public:
  static constexpr const char* parts[] = {
      "holiday",  "report",   "photo",    "notes",    "backup",   "project",  "music",
      "family",   "xuexi",    "gongzuo",  "lvyou",    "biji",     "zhaopian", "wenjian",
      "huiyi",    "jihua",    "学习资料", "工作总结", "旅游照片", "家庭相册", "会议记录",
      "项目计划", "學習資料", "工作總結", "旅遊照片", "家庭相冊", "會議記錄", "項目計劃"};
  static constexpr const char* masked[] = {".txt", ".JPG", ".jpeg", ".gif", ".rmvb", ".torrent",
                                           ".avi", ".MP4", ".mpeg", ".rm",  ".wmv"};
  static constexpr const char* other[] = {".doc", ".pdf",  ".png",     ".mkv", ".xlsx", ".zip",
                                          ".cpp", ".html", ".txt.bak", ".mp3", ".dat"};

  // Every piece a path of the tree is made of. Keywords hold no '_', '-', '.' or '/', so one
  // that misses every piece misses every path.
  static std::vector<std::u16string> Pieces(const fs::path& root) {
    std::vector<std::u16string> pieces{Utf8ToUtf16(root.string()), u"top"};
    for (const char* p : parts) pieces.push_back(Utf8ToUtf16(p));
    for (const char* p : masked) pieces.push_back(Utf8ToUtf16(p));
    for (const char* p : other) pieces.push_back(Utf8ToUtf16(p));
    return pieces;
  }

  std::string Stem() {
    std::string stem = parts[random_() % std::size(parts)];
    stem += random_() % 2 ? "_" : "-";
    stem += parts[random_() % std::size(parts)];
    stem += '_';
    stem += std::to_string(random_() % 10000);
    return stem;
  }
  std::string Extension(bool matchesMask) {
    return matchesMask ? masked[random_() % std::size(masked)]
                       : other[random_() % std::size(other)];
  }

 private:
  std::mt19937 random_{42};
};

// `folders` folders in two levels (ten under each top folder), `perFolder` empty files in each.
Tree MakeTree(const fs::path& root, size_t folders, size_t perFolder, bool matchMasks) {
  NameMaker names;
  Tree tree{root, 0, 0, NameMaker::Pieces(root)};
  fs::path top;
  for (size_t f = 0; f < folders; ++f) {
    const std::string folderName = names.Stem();
    if (f % 10 == 0) {
      top = root / ("top_" + std::to_string(f / 10) + "_" + folderName);
      fs::create_directories(top);
    }
    const fs::path folder = top / folderName;
    fs::create_directories(folder);
    ++tree.folders;
    for (size_t i = 0; i < perFolder; ++i) {
      const std::string fileName =
          std::to_string(i) + "_" + names.Stem() + names.Extension(matchMasks);
      std::ofstream(folder / fileName).flush();
      ++tree.files;
    }
  }
  return tree;
}

fs::path g_workDir;
Tree g_examinedTree;  // every file matches a mask
Tree g_noMaskTree;    // no file matches a mask

void SetPerEntry(benchmark::State& state, const char* name, size_t entriesPerIteration) {
  state.counters[name] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(entriesPerIteration),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Cost per examined file with `range(0)` keywords that never match: listing, masks, fold and
// the keyword test, beyond which the window adds only its 5 ms wait and its display.
void BM_Walk_ExaminedFiles(benchmark::State& state) {
  const std::vector<std::u16string> keywords =
      MissingKeywords(static_cast<size_t>(state.range(0)), g_examinedTree.pieces);
  KeywordOnlyHost host(keywords);
  for (auto _ : state) {
    host.examined = 0;
    ScanFolder(host, MakeScanPath(g_examinedTree.root.string()), ScanFileMasks, true);
  }
  if (host.examined != g_examinedTree.files) state.SkipWithError("the walk missed files");
  state.counters["files"] = static_cast<double>(g_examinedTree.files);
  state.counters["hits"] = static_cast<double>(host.hits);  // 0: every keyword is tried
  SetPerEntry(state, "time/file", g_examinedTree.files);
}
BENCHMARK(BM_Walk_ExaminedFiles)->Arg(0)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

// A stretch of files that match no mask: what the walk costs per entry it only lists.
void BM_Walk_NoMaskFiles(benchmark::State& state) {
  const std::vector<std::u16string> keywords = MissingKeywords(1000, g_noMaskTree.pieces);
  KeywordOnlyHost host(keywords);
  for (auto _ : state) {
    ScanFolder(host, MakeScanPath(g_noMaskTree.root.string()), ScanFileMasks, true);
  }
  if (host.examined != 0) state.SkipWithError("a file of the no-mask tree was examined");
  state.counters["files"] = static_cast<double>(g_noMaskTree.files);
  SetPerEntry(state, "time/entry", g_noMaskTree.files);
}
BENCHMARK(BM_Walk_NoMaskFiles)->UseRealTime()->Unit(benchmark::kMillisecond);

// `find ROOT -type f` on the same tree, its output read through a pipe as a shell would.
void BM_Find_NoMaskFiles(benchmark::State& state) {
  const std::string root = g_noMaskTree.root.string();
  size_t lines = 0;
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("pipe failed");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    const char* argv[] = {"find", root.c_str(), "-type", "f", nullptr};
    pid_t pid = 0;
    const int failed =
        posix_spawnp(&pid, "find", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    lines = 0;
    char buffer[65536];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
      for (ssize_t i = 0; i < n; ++i) lines += buffer[i] == '\n';
    close(fds[0]);
    if (failed != 0) {
      state.SkipWithError("find could not be started");
      return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
  if (lines != g_noMaskTree.files) state.SkipWithError("find listed another number of files");
  state.counters["files"] = static_cast<double>(lines);
  SetPerEntry(state, "time/entry", g_noMaskTree.files);
}
BENCHMARK(BM_Find_NoMaskFiles)->UseRealTime()->Unit(benchmark::kMillisecond);

// Prints, after the table, the walk's time over find's on the no-mask tree.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.benchmark_name();
      // With repetitions the median stands for the benchmark; otherwise the single run.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const std::string base = name.substr(0, name.find("_median"));
      if (run.run_type == Run::RT_Aggregate || !medians_.count(base))
        times_[base] = run.GetAdjustedRealTime();
      if (run.run_type == Run::RT_Aggregate) medians_.insert(base);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatio() const {
    const auto walk = times_.find("BM_Walk_NoMaskFiles/real_time");
    const auto find = times_.find("BM_Find_NoMaskFiles/real_time");
    if (walk == times_.end() || find == times_.end()) return;
    std::printf("\nNo-mask stretch of %zu files in %zu folders: walk / find -type f = %.2f\n",
                g_noMaskTree.files, g_noMaskTree.folders, walk->second / find->second);
  }

 private:
  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};

}  // namespace
}  // namespace quillane::bench

int main(int argc, char** argv) {
  using namespace quillane::bench;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  // Trees go under QUILLANE_BENCH_TMP when set (the run script's cache), else the temp dir.
  const char* base = std::getenv("QUILLANE_BENCH_TMP");
  std::string pattern =
      (base != nullptr ? fs::path(base) : fs::temp_directory_path()) / "quillane-walk-XXXXXX";
  fs::create_directories(fs::path(pattern).parent_path());
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  g_workDir = pattern;
  g_examinedTree = MakeTree(g_workDir / "examined", 20, 100, true);
  g_noMaskTree = MakeTree(g_workDir / "nomask", 200, 100, false);

  RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                               : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();
  fs::remove_all(g_workDir);
  return 0;
}
