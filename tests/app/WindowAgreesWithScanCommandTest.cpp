#include <gmock/gmock.h>

#include <sstream>

#include "FixturePaths.h"
#include "ProgramOutput.h"
#include "TempTree.h"
#include "Utf.h"
#include "WindowFixture.h"

namespace quillane {
namespace {

// Both programs stand on the same walk and keyword semantics; the terminal one uses a
// compiled matcher. On one tree and one keyword file they must list the same hits in the
// same order.
class WindowAndScanCommand : public WindowTest {
 protected:
  void SetUp() override { StartProgram(kBuiltKeywordFile); }

  static std::vector<std::u16string> ScanCommandHits(const std::string& folder) {
    const std::string out =
        ProgramOutput({kScanPath, "--no-progress", "--database", kBuiltKeywordFile, folder});
    std::vector<std::u16string> hits;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) hits.push_back(Utf8ToUtf16(line));
    return hits;
  }
};

TEST_F(WindowAndScanCommand, SameHitsInTheSameOrder) {
  ASSERT_GT(Form1->ListBox_WindowsTitleList_Official->Count(), 10);
  TempTree tree;
  for (const char* f :
       {"视频/色情电影合集.AVI", "視頻/色情電影/01.mp4", "docs/report.txt", "music/song.mp3",
        "Downloads/PORN/clip.wmv", "Downloads/holiday.jpg", "a/b/c/d/成人视频.rmvb",
        "a/b/readme.txt", "黄片.torrent", "bad\xff/黄色小说.txt", "photos/IMG_0001.JPG",
        "src/main.cpp", "film.avi/notes.txt"})
    tree.File(f);
  tree.Link(tree.Path("视频"), "a/to-sibling");
  tree.Link(tree.root(), "a/b/loop");

  // The folder typed into the path box, as a user gives it.
  Form1->cbb1->SetText(Text(tree.root()));
  Form1->cbb1->SetFocus();
  Form1->PressKey(TKey::Enter);
  Form1->Button_StatScan->Click();
  const std::vector<std::u16string> windowHits = MemoLines();

  EXPECT_GE(windowHits.size(), 6u);
  EXPECT_EQ(windowHits, ScanCommandHits(tree.root()));
}

}  // namespace
}  // namespace quillane
