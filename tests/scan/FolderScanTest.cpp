#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "FileMasks.h"
#include "FolderScan.h"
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
              UnorderedElementsAreArray(Under(
                  tree, {"a/A.TXT", "a/b.JPeg", "c.jpg", "d.GIF", "e.rmvb", "f.torrent", "g.Avi",
                         "h.mp4", "i.mpeg", "j.rm", "k.WMV", ".txt", ".hidden/x.txt",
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
  const auto topShown = std::count(host.events.begin(), host.events.end(),
                                   "show " + tree.Path("top.txt"));
  EXPECT_EQ(topShown, 1);
  EXPECT_EQ(host.counted, static_cast<int>(host.Tested().size()));
  EXPECT_LE(host.counted, 1);
}

TEST(FolderScan, LinkBackToAnAncestorIsNotEnteredButASiblingLinkIs) {
  TempTree tree;
  tree.File("a/x.txt");
  tree.File("b/y.txt");
  tree.Link(tree.root(), "a/loop");
  tree.Link("../../a", "a/deeper/up");  // a loop two levels down
  tree.Link(tree.Path("b"), "a/sibling");
  RecordingHost host;
  Scan(host, tree.root());
  EXPECT_THAT(host.Tested(),
              UnorderedElementsAreArray(Under(tree, {"a/x.txt", "b/y.txt", "a/sibling/y.txt"})));
}

TEST(FolderScan, NamesThatAreNotUtf8AreListedEnteredAndReportedByTheirBytes) {
  TempTree tree;
  tree.File("bad\xff/x\xfe.txt");
  tree.File("bad\xff/deeper/y.txt");
  RecordingHost host;
  host.keywords = {u"x"};
  Scan(host, tree.root());
  EXPECT_THAT(host.Tested(), UnorderedElementsAreArray(Under(
                                 tree, {"bad\xEF\xBF\xBD/x\xEF\xBF\xBD.txt",
                                        "bad\xEF\xBF\xBD/deeper/y.txt"})));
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
    for (const auto& t : host.Tested()) out += t + "\n";
    const bool written = write(pipeFds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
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
  std::vector<std::string> tested;
  for (size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
    tested.push_back(out.substr(start, end - start));
  EXPECT_THAT(tested, UnorderedElementsAreArray(Under(tree, {"open/seen.txt", "top.txt"})));
}

// No level of a deep walk may be lost for want of file handles. The child runs with very few
// of them, far fewer than the levels.
TEST(FolderScan, DeeperThanTheFileHandleLimit) {
  TempTree tree;
  std::string deep;
  for (int level = 0; level < 300; ++level) deep += "d/";
  tree.File(deep + "bottom.txt");
  tree.File("top.txt");

  const pid_t child = fork();
  if (child == 0) {
    const rlimit few{24, 24};
    if (setrlimit(RLIMIT_NOFILE, &few) != 0) _exit(3);
    RecordingHost host;
    Scan(host, tree.root());
    _exit(host.counted == 2 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace quillane
