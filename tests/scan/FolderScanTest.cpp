#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "FileMasks.h"
#include "FolderScan.h"
#include "FolderWalk.h"
#include "RecordingHost.h"
#include "TempTree.h"

namespace quillane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

void Scan(RecordingHost& host, const std::string& folder) {
  ScanFolder(host, MakeScanPath(folder), ScanFileMasks, true);
}

std::vector<std::string> Under(const TempTree& tree, std::vector<std::string> relative) {
  for (auto& r : relative) r = tree.Path(r);
  return relative;
}

TEST(FolderScan, ExaminesMaskedFilesOfEveryFolderAndNothingElse) {
  TempTree tree;
  for (const char* f : {"a/A.TXT", "a/b.JPeg", "c.jpg", "d.GIF", "e.rmvb", "f.torrent", "g.Avi",
                        "h.mp4", "i.mpeg", "j.rm", "k.WMV", ".txt", ".hidden/x.txt",
                        "deep/er/still/y.txt", "a.txt.bak", "notes.doc", "film.avi/inner.txt"})
    tree.File(f);
  tree.Folder("empty");

  RecordingHost host;
  Scan(host, tree.root());
  EXPECT_THAT(host.Tested(),
              UnorderedElementsAreArray(
                  Under(tree, {"a/A.TXT", "a/b.JPeg", "c.jpg", "d.GIF", "e.rmvb", "f.torrent",
                               "g.Avi", "h.mp4", "i.mpeg", "j.rm", "k.WMV", ".txt", ".hidden/x.txt",
                               "deep/er/still/y.txt", "film.avi/inner.txt"})));
  EXPECT_EQ(host.counted, 15);
}

TEST(FolderScan, StepsOfOneExaminedFileInOrder) {
  TempTree tree;
  tree.File("電影.txt");
  RecordingHost host;
  host.keywords = {u"电影"};
  int processed = 0;
  host.onProcessMessages = [&](RecordingHost& h) {
    ++processed;
    h.events.push_back("messages");
  };
  Scan(host, tree.root());
  const std::string path = tree.Path("電影.txt");
  // Shown, messages, tested in folded form, reported as found, the wait, counted, done.
  EXPECT_THAT(host.events, ElementsAre("show " + path, "messages", "test " + tree.Path("电影.txt"),
                                       "hit " + path, "wait", "count", "done"));
}

TEST(FolderScan, FolderWithAndWithoutFinalSeparatorGiveTheSamePaths) {
  TempTree tree;
  tree.File("sub/x.txt");
  RecordingHost plain, slashed;
  Scan(plain, tree.root());
  Scan(slashed, tree.root() + "/");
  EXPECT_THAT(plain.Tested(), ElementsAre(tree.Path("sub/x.txt")));
  EXPECT_EQ(plain.Tested(), slashed.Tested());
}

TEST(FolderScan, MissingFolderFileOrEmptyPathChangesNothing) {
  TempTree tree;
  tree.File("x.txt");
  for (const std::string& path : {tree.Path("missing"), tree.Path("x.txt"), std::string()}) {
    RecordingHost host;
    Scan(host, path);
    EXPECT_THAT(host.events, IsEmpty()) << path;
  }
}

TEST(FolderScan, StopEndsEachLevelAtItsNextExaminedFile) {
  TempTree tree;
  tree.File("sub/1.txt");
  tree.File("sub/2.txt");
  tree.File("sub/3.txt");
  tree.File("top.txt");
  RecordingHost host;
  std::string stoppedAt;
  // Stop at the first examined file inside "sub".
  host.onProcessMessages = [&](RecordingHost& h) {
    const std::string& shown = h.events.back();
    if (stoppedAt.empty() && shown.find("/sub/") != std::string::npos) {
      stoppedAt = shown.substr(5);
      h.stop = true;
    }
  };
  Scan(host, tree.root());

  ASSERT_FALSE(stoppedAt.empty());
  const auto stop = std::find(host.events.begin(), host.events.end(), "show " + stoppedAt);
  // The stopped file is not tested; its level clears the label and ends.
  EXPECT_EQ(*(stop + 1), "show ");
  const std::vector<std::string> after(stop + 2, host.events.end());
  for (const auto& e : after) EXPECT_EQ(e.find("/sub/"), std::string::npos) << e;
  // The parent goes on: top.txt is met once, before the stop or after it (then not tested).
  const auto topShown =
      std::count(host.events.begin(), host.events.end(), "show " + tree.Path("top.txt"));
  EXPECT_EQ(topShown, 1);
  EXPECT_EQ(host.counted, static_cast<int>(host.Tested().size()));
  EXPECT_LE(host.counted, 1);
}

TEST(FolderScan, EachFolderIsEnteredOnceHoweverItIsReached) {
  TempTree tree;
  tree.File("a/x.txt");
  tree.File("b/y.txt");
  tree.Link(tree.root(), "a/loop");
  tree.Link("../../a", "a/deeper/up");  // a loop two levels down
  tree.Link(tree.Path("b"), "a/sibling");
  RecordingHost host;
  Scan(host, tree.root());
  const std::vector<std::string> tested = host.Tested();
  EXPECT_EQ(std::count(tested.begin(), tested.end(), tree.Path("a/x.txt")), 1);
  // b is met as itself and through a/sibling: its file is listed under the first of the two.
  const auto y = std::count(tested.begin(), tested.end(), tree.Path("b/y.txt")) +
                 std::count(tested.begin(), tested.end(), tree.Path("a/sibling/y.txt"));
  EXPECT_EQ(y, 1);
  EXPECT_EQ(tested.size(), 2u);
}

// Each of 41 folders holds two links to the next: 2^40 ways down to the last one.
TEST(FolderScan, BranchingLinksEndAndListTheBottomFileOnce) {
  TempTree tree;
  constexpr int kLast = 40;
  for (int i = 0; i < kLast; ++i) {
    const std::string next = tree.Path("d" + std::to_string(i + 1));
    tree.Link(next, "d" + std::to_string(i) + "/one");
    tree.Link(next, "d" + std::to_string(i) + "/two");
  }
  tree.File("d" + std::to_string(kLast) + "/bottom.txt");
  RecordingHost host;
  Scan(host, tree.Path("d0"));
  ASSERT_EQ(host.Tested().size(), 1u);
  EXPECT_TRUE(host.Tested()[0].ends_with("/bottom.txt"));
}

TEST(FolderScan, KernelFileSystemsAreNotEntered) {
  TempTree tree;
  tree.File("mine.txt");
  for (const char* kernel : {"/proc", "/sys", "/sys/fs/cgroup", "/dev/pts"}) {
    if (access(kernel, F_OK) == 0)
      tree.Link(kernel, std::string("to") + (strrchr(kernel, '/') + 1));
  }
  RecordingHost host;
  Scan(host, tree.root());
  EXPECT_THAT(host.Tested(), ElementsAre(tree.Path("mine.txt")));

  RecordingHost direct;
  Scan(direct, "/proc");
  EXPECT_THAT(direct.events, IsEmpty());
}

// A walk that records the folders it enters.
class EnteringWalk : public FolderWalk {
 public:
  using FolderWalk::FolderWalk;
  int entered = 0;

 protected:
  void Entered(const FolderIdentity&) override { ++entered; }
};

TEST(FolderScan, StopAtFoldersEndsTheWalkWithoutExaminedFiles) {
  TempTree tree;
  for (const char* folder : {"a/b/c", "d/e", "f"}) tree.Folder(folder);
  tree.File("f/late.txt");
  for (const bool atFolders : {false, true}) {
    RecordingHost host;
    host.stop = true;
    WalkRules rules;
    rules.stopAtFolders = atFolders;
    EnteringWalk walk(host, ScanFileMasks, rules);
    walk.Walk(MakeScanPath(tree.root()));
    // Without the rule only examined files see the stop: every folder is still entered.
    EXPECT_EQ(walk.entered, atFolders ? 1 : 7) << atFolders;
    EXPECT_THAT(host.Tested(), IsEmpty());
  }
}

TEST(FolderScan, OneFileSystemKeepsToTheFirstFolders) {
  TempTree tree, other("/dev/shm");
  struct stat here {
  }, there{};
  ASSERT_EQ(stat(tree.root().c_str(), &here), 0);
  ASSERT_EQ(stat(other.root().c_str(), &there), 0);
  if (here.st_dev == there.st_dev)
    GTEST_SKIP() << "/dev/shm is on the temporary folder's file system";
  tree.File("here.txt");
  other.File("there.txt");
  tree.Link(other.root(), "elsewhere");
  for (const bool oneFileSystem : {false, true}) {
    RecordingHost host;
    WalkRules rules;
    rules.oneFileSystem = oneFileSystem;
    FolderWalk(host, ScanFileMasks, rules).Walk(MakeScanPath(tree.root()));
    std::vector<std::string> expected = Under(tree, {"here.txt"});
    if (!oneFileSystem) expected.push_back(tree.Path("elsewhere/there.txt"));
    EXPECT_THAT(host.Tested(), UnorderedElementsAreArray(expected)) << oneFileSystem;
  }
}

TEST(FolderScan, ReachesFilesFarBelowThePathLimit) {
  TempTree tree;
  // 101 levels of 200-byte names: over 20,000 bytes, five times what a path may have.
  const std::string bottom = tree.DeepFile("deep", std::string(200, 'n'), 101, "bottom.txt");
  ASSERT_GT(bottom.size(), 20000u);
  tree.File("top.txt");
  RecordingHost host;
  host.keywords = {u"bottom"};
  Scan(host, tree.root());
  // Compared without printing: a failure would show 20,000 bytes of names.
  const std::vector<std::string> tested = host.Tested();
  EXPECT_EQ(tested.size(), 2u);
  EXPECT_EQ(std::count(tested.begin(), tested.end(), bottom), 1);
  EXPECT_EQ(std::count(host.events.begin(), host.events.end(), "hit " + bottom), 1);
}

TEST(FolderScan, NamesThatAreNotUtf8AreListedEnteredAndReportedByTheirBytes) {
  TempTree tree;
  tree.File("bad\xff/x\xfe.txt");
  tree.File("bad\xff/deeper/y.txt");
  RecordingHost host;
  host.keywords = {u"x"};
  Scan(host, tree.root());
  EXPECT_THAT(host.Tested(),
              UnorderedElementsAreArray(Under(
                  tree, {"bad\xEF\xBF\xBD/x\xEF\xBF\xBD.txt", "bad\xEF\xBF\xBD/deeper/y.txt"})));
  EXPECT_THAT(host.events, ::testing::Contains("hit " + tree.Path("bad\xff/x\xfe.txt")));
}

TEST(FolderScan, SpecialFilesAndDanglingLinksAreOnlyListed) {
  TempTree tree;
  ASSERT_EQ(mkfifo(tree.Path("pipe.avi").c_str(), 0644), 0);  // opening it would block
  tree.Link(tree.Path("nowhere"), "dangling.txt");
  RecordingHost host;
  Scan(host, tree.root());
  EXPECT_THAT(host.Tested(), UnorderedElementsAreArray(Under(tree, {"pipe.avi", "dangling.txt"})));
}

TEST(FolderScan, NestedScanRunsToItsEndBeforeTheOuterResumes) {
  TempTree outer, inner;
  outer.File("1.txt");
  outer.File("2.txt");
  inner.File("i.txt");
  RecordingHost host;
  bool nested = false;
  host.onProcessMessages = [&](RecordingHost& h) {
    if (nested) return;
    nested = true;
    ScanFolder(h, MakeScanPath(inner.root()), ScanFileMasks, true);
  };
  Scan(host, outer.root());
  const std::vector<std::string> tested = host.Tested();
  ASSERT_EQ(tested.size(), 3u);
  EXPECT_EQ(tested[0], inner.Path("i.txt"));
  EXPECT_EQ(host.counted, 3);
}

// Permissions do not bind root, so the walk runs as an unprivileged user in a child.
TEST(FolderScan, UnreadableFolderIsPassedOverAndTheRestIsWalked) {
  TempTree tree;
  tree.File("locked/hidden.txt");
  tree.File("open/seen.txt");
  tree.File("top.txt");
  tree.Link(tree.Path("locked"), "open/again");  // a second way to the same folder
  ASSERT_EQ(chmod(tree.Path("locked").c_str(), 0), 0);

  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    RecordingHost host;
    Scan(host, tree.root());
    std::string out;
    for (const auto& e : host.events)
      if (e.starts_with("test ") || e.starts_with("unlisted ")) out += e + "\n";
    const bool written =
        write(pipeFds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
    _exit(written ? 0 : 4);
  }
  close(pipeFds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::vector<std::string> events;
  for (size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
    events.push_back(out.substr(start, end - start));
  // The host hears of the folder once, under the first path that met it.
  const std::vector<std::string> either{"unlisted " + tree.Path("locked"),
                                        "unlisted " + tree.Path("open/again")};
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [&](const std::string& e) { return e == either[0] || e == either[1]; }),
            1);
  events.erase(std::remove_if(events.begin(), events.end(),
                              [](const std::string& e) { return e.starts_with("unlisted "); }),
               events.end());
  EXPECT_THAT(events, UnorderedElementsAreArray(
                          {"test " + tree.Path("open/seen.txt"), "test " + tree.Path("top.txt")}));
}

enum class ChainEnd { Folder, File, Loop };

struct LinkChainCase {
  const char* name;
  bool relative;  // each link names the next from its own folder, else by its whole path
  ChainEnd end;
};

class FolderScanLinkChains : public ::testing::TestWithParam<LinkChainCase> {};

// Through more links in a row than the system follows (41), a link is what it leads to: a
// folder the walk cannot enter and reports as not listed, or a file. A loop of links is a file
// as well, as it is when the system gives up on it at once.
TEST_P(FolderScanLinkChains, LeadingToAFolderIsAFolderThatCannotBeListed) {
  constexpr int kChained = 40;  // after the link in the walked folder
  const LinkChainCase& c = GetParam();
  TempTree tree;
  tree.File("end/file.txt");
  const auto link = [&](int i) {
    return c.relative ? "c" + std::to_string(i) : tree.Path("chain/c" + std::to_string(i));
  };
  std::string end = c.end == ChainEnd::File ? "end/file.txt" : "end";
  end = c.relative ? "../" + end : tree.Path(end);
  for (int i = 1; i <= kChained; ++i)
    tree.Link(i < kChained              ? link(i + 1)
              : c.end == ChainEnd::Loop ? link(1)
                                        : end,
              "chain/c" + std::to_string(i));
  tree.Link(c.relative ? "../chain/c1" : tree.Path("chain/c1"), "scan/link.txt");

  RecordingHost host;
  Scan(host, tree.Path("scan"));
  std::vector<std::string> unlisted;
  for (const std::string& e : host.events)
    if (e.starts_with("unlisted ")) unlisted.push_back(e);
  if (c.end == ChainEnd::Folder) {
    EXPECT_THAT(host.Tested(), IsEmpty());
    EXPECT_THAT(unlisted, ElementsAre("unlisted " + tree.Path("scan/link.txt")));
  } else {
    EXPECT_THAT(host.Tested(), ElementsAre(tree.Path("scan/link.txt")));
    EXPECT_THAT(unlisted, IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, FolderScanLinkChains,
    ::testing::Values(LinkChainCase{"RelativeToAFolder", true, ChainEnd::Folder},
                      LinkChainCase{"WholePathsToAFolder", false, ChainEnd::Folder},
                      LinkChainCase{"RelativeToAFile", true, ChainEnd::File},
                      LinkChainCase{"WholePathsToAFile", false, ChainEnd::File},
                      LinkChainCase{"RelativeLoop", true, ChainEnd::Loop}),
    [](const auto& info) { return info.param.name; });

struct DeepTree {
  const char* name;
  int levels;
  bool sideFolders;  // every level also holds a folder with a file, beside the one going on
  int examined;
};

class FewHandles : public ::testing::TestWithParam<DeepTree> {};

// No level of a deep walk may be lost for want of file handles: the child runs with far fewer
// than the levels. With a side folder at every level, the walk must also find its way back
// into each level after going deep down the other folder.
TEST_P(FewHandles, EveryLevelIsWalked) {
  const DeepTree& shape = GetParam();
  TempTree tree;
  std::string level;
  for (int depth = 0; depth < shape.levels; ++depth) {
    if (shape.sideFolders) tree.File(level + "side/f.txt");
    level += "d/";
  }
  tree.File(level + "bottom.txt");
  tree.File("top.txt");

  const pid_t child = fork();
  if (child == 0) {
    const rlimit few{24, 24};
    if (setrlimit(RLIMIT_NOFILE, &few) != 0) _exit(3);
    RecordingHost host;
    Scan(host, tree.root());
    _exit(host.counted == shape.examined ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Trees, FewHandles,
                         ::testing::Values(DeepTree{"Chain", 300, false, 2},
                                           DeepTree{"SideFolderAtEveryLevel", 120, true, 122}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quillane
