// Which folders quillane-scan walks, with any number of threads: folders asked for more
// than once, folders reached through long chains of links, few file descriptors.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "ScanProcess.h"
#include "TempTree.h"

namespace {

const std::string kHitPrefix = "发现可疑文件:";

std::string StatusLine(size_t examined, size_t hits) {
  return "共扫描:" + std::to_string(examined) + "个文件 发现" + std::to_string(hits) +
         "个黄毒文件\n";
}

ProcessResult Scan(const TempTree& tree, const char* jobs, std::vector<std::string> folders) {
  std::vector<std::string> args{"--no-progress", "--jobs", jobs, "--keywords", "keywords.list"};
  args.insert(args.end(), folders.begin(), folders.end());
  return RunScan(args, tree.root());
}

// Whether `first` comes before `second` in the system's listing of `folder`.
bool ListedBefore(const std::string& folder, const std::string& first, const std::string& second) {
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return false;
  bool before = false;
  while (const dirent* entry = readdir(listing)) {
    if (entry->d_name == first) before = true;
    if (entry->d_name == first || entry->d_name == second) break;
  }
  closedir(listing);
  return before;
}

std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

struct FoldersCase {
  const char* name;
  std::vector<std::string> folders;
  std::vector<std::string> hits;  // sorted
  std::string firstHit;           // set where the walk order fixes it
};

class FoldersAskedFor : public ::testing::TestWithParam<FoldersCase> {};

TEST_P(FoldersAskedFor, EachFolderIsWalkedOnceUnderTheFirstPathThatReachesIt) {
  TempTree tree;
  tree.File("keywords.list", "hit\n");
  tree.File("scan/a/hit-a.txt");
  tree.File("scan/a/inner/hit-inner.txt");
  tree.File("scan/b/hit-b.txt");
  tree.Link(tree.Path("scan/a"), "elsewhere/to-a");
  const FoldersCase& c = GetParam();
  std::vector<std::string> expected;
  for (const std::string& hit : c.hits) expected.push_back(kHitPrefix + hit);
  const ProcessResult one = Scan(tree, "1", c.folders);
  EXPECT_EQ(SortedLines(one.out), expected);
  EXPECT_TRUE(one.out.starts_with(kHitPrefix + c.firstHit)) << one.out;
  EXPECT_EQ(one.err, StatusLine(c.hits.size(), c.hits.size()));
  EXPECT_EQ(one.exitCode, 1);
  for (const char* jobs : {"2", "4"}) {
    const ProcessResult many = Scan(tree, jobs, c.folders);
    EXPECT_EQ(many.out, one.out) << jobs << " jobs";
    EXPECT_EQ(many.err, one.err) << jobs << " jobs";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FoldersAskedFor,
    ::testing::Values(
        FoldersCase{"SameFolderTwice", {"scan/b", "scan/b"}, {"scan/b/hit-b.txt"}, ""},
        FoldersCase{"InnerFolderFirst",
                    {"scan/a/inner", "scan"},
                    {"scan/a/hit-a.txt", "scan/a/inner/hit-inner.txt", "scan/b/hit-b.txt"},
                    "scan/a/inner/hit-inner.txt"},
        FoldersCase{"InnerFolderAfter",
                    {"scan", "scan/a/inner", "scan/b"},
                    {"scan/a/hit-a.txt", "scan/a/inner/hit-inner.txt", "scan/b/hit-b.txt"},
                    ""},
        FoldersCase{"SameFolderThroughALink",
                    {"elsewhere", "scan/a"},
                    {"elsewhere/to-a/hit-a.txt", "elsewhere/to-a/inner/hit-inner.txt"},
                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder whose first way in passes through more links than one path look-up follows (40
// on Linux): whoever walks it first must reach it one name at a time.
TEST(FoldersAskedFor, FolderFirstReachedThroughMoreLinksThanOneLookUpFollows) {
  constexpr int kLinks = 42;
  TempTree tree;
  tree.File("keywords.list", "hit\n");
  tree.File("scan/target/hit.txt");
  for (int i = 1; i < kLinks; ++i) {
    const std::string next = i + 1 < kLinks ? "side/c" + std::to_string(i + 1) : "scan/target";
    tree.Link(tree.Path(next), "side/c" + std::to_string(i) + "/n");
  }
  // The chain must be listed before the folder it leads to, or nothing is walked through it.
  std::string start;
  for (int i = 0; i < 100 && start.empty(); ++i) {
    tree.Link(tree.Path("side/c1"), "scan/s" + std::to_string(i) + "/n");
    if (ListedBefore(tree.Path("scan"), "s" + std::to_string(i), "target"))
      start = "scan/s" + std::to_string(i);
  }
  ASSERT_FALSE(start.empty()) << "no name is listed before target";

  std::string expected = kHitPrefix + start;
  for (int i = 0; i < kLinks; ++i) expected += "/n";
  expected += "/hit.txt\n";
  for (const char* jobs : {"1", "2", "8"}) {
    for (int run = 0; run < 5; ++run) {
      const ProcessResult result = Scan(tree, jobs, {"scan"});
      ASSERT_EQ(result.out, expected) << jobs << " jobs";
      ASSERT_EQ(result.err, StatusLine(1, 1)) << jobs << " jobs";
    }
  }
}

struct LinkChainCase {
  const char* name;
  const char* jobs;
  bool follow;
};

class ScanLinkChain : public ::testing::TestWithParam<LinkChainCase> {};

// A link that leads to a folder through more links in a row than the system follows (41
// here, 40 on Linux) is a folder that cannot be listed: a warning, one more in the count, and
// exit code 3 when nothing is found. A link the scan does not follow is passed over in
// silence, and so are a link that leads nowhere and a loop of links.
TEST_P(ScanLinkChain, TooLongToFollowIsAFolderThatCannotBeListed) {
  constexpr int kLinks = 41;
  TempTree tree;
  tree.File("keywords.list", "hit\n");
  tree.File("target/hit.txt");
  for (int i = 1; i < kLinks; ++i) {
    const std::string next = i + 1 < kLinks ? "chain/l" + std::to_string(i + 1) : "target";
    tree.Link(tree.Path(next), "chain/l" + std::to_string(i));
  }
  tree.Link(tree.Path("chain/l1"), "scan/long");
  tree.Link(tree.Path("nowhere"), "scan/dangling");
  tree.Link(tree.Path("scan/ring2"), "scan/ring1");
  tree.Link(tree.Path("scan/ring1"), "scan/ring2");

  std::vector<std::string> args{"--no-progress", "--jobs", GetParam().jobs, "--keywords",
                                "keywords.list"};
  if (!GetParam().follow) args.push_back("--no-follow");
  args.push_back("scan");
  const ProcessResult result = RunScan(args, tree.root());
  EXPECT_EQ(result.out, "");
  if (GetParam().follow) {
    EXPECT_EQ(result.err, "quillane-scan: warning: scan/long: cannot list this folder: " +
                              std::string(std::strerror(ELOOP)) + "\n" + StatusLine(0, 0) +
                              "另有1个文件夹无法读取 (1 folder could not be listed)\n");
    EXPECT_EQ(result.exitCode, 3);
  } else {
    EXPECT_EQ(result.err, StatusLine(0, 0));
    EXPECT_EQ(result.exitCode, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Jobs, ScanLinkChain,
                         ::testing::Values(LinkChainCase{"OneJob", "1", true},
                                           LinkChainCase{"ThreeJobs", "3", true},
                                           LinkChainCase{"OneJobNotFollowing", "1", false},
                                           LinkChainCase{"ThreeJobsNotFollowing", "3", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Lowers the limit on open files for the programs started while it lives.
class FileLimit {
 public:
  explicit FileLimit(rlim_t files) {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = files;
    setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~FileLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }

 private:
  rlimit saved_{};
};

TEST(FoldersAskedFor, FewFileDescriptorsCostNoFolderWithAnyNumberOfJobs) {
  // Wide enough that every thread gets subtrees, deep enough that each holds several folders
  // open at once.
  TempTree tree;
  tree.File("keywords.list", "hit\n");
  for (int a = 0; a < 6; ++a) {
    for (int b = 0; b < 6; ++b) {
      const std::string folder = "scan/a" + std::to_string(a) + "/b" + std::to_string(b);
      for (int c = 0; c < 6; ++c) {
        const std::string deep = folder + "/c" + std::to_string(c) + "/d/e/";
        for (int f = 0; f < 20; ++f) tree.File(deep + "hit" + std::to_string(f) + ".txt");
      }
    }
  }
  const ProcessResult reference = Scan(tree, "1", {"scan"});
  ASSERT_EQ(reference.err, StatusLine(4320, 4320));
  FileLimit limit(12);
  for (const char* jobs : {"1", "2", "8", "64"}) {
    for (int run = 0; run < 3; ++run) {
      const ProcessResult result = Scan(tree, jobs, {"scan"});
      EXPECT_EQ(result.out, reference.out) << jobs << " jobs";
      EXPECT_EQ(result.err, reference.err) << jobs << " jobs";
    }
  }
}

}  // namespace
