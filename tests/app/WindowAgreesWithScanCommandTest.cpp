#include <gmock/gmock.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "ArchiveBytes.h"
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
  // Between the scores of the ordinary pictures: some are content hits and some not. It
  // counts only where the content check is on.
  static constexpr float kContentThreshold = 0.01f;
  void SetUp() override {
    StartProgram(kBuiltKeywordFile, {kContentModelFile, kContentMidModelFile, kContentThreshold,
                                     DecoderSettings{kDecoderPath}});
  }

  // `options` come before the folder.
  static std::vector<std::u16string> ScanCommandHits(const std::string& folder,
                                                     std::vector<std::string> options = {}) {
    std::vector<std::string> command = {kScanPath, "--no-progress", "--database",
                                        kBuiltKeywordFile};
    command.insert(command.end(), options.begin(), options.end());
    command.push_back(folder);
    const std::string out = ProgramOutput(command);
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

// With the content check on both sides, at the same threshold; the pictures bear names the
// masks select, keyword hits among them, and names they pass over.
TEST_F(WindowAndScanCommand, SameHitsInTheSameOrderWithTheContentCheck) {
  TempTree tree;
  const char* names[][2] = {{"cat-224x224.png", "docs/report.doc"},
                            {"coffee-150x100.png", "docs/coffee.jpg"},
                            {"gravel-96x128.png", "视频/色情电影合集.jpg"},
                            {"grub-emerald-256x144.png", "photos/IMG_0002.png"},
                            {"grub-homeworld-240x180.png", "photos/IMG_0003"},
                            {"motorcycle-300x200.png", "a/b/成人视频.rmvb"}};
  for (const auto& [fixture, name] : names) {
    std::ifstream file(std::string(kContentFixtures) + "/" + fixture, std::ios::binary);
    tree.File(name, {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
  }
  tree.File("docs/empty.jpg");
  tree.File("music/song.mp3");

  Form1->cbb1->SetPath(tree.root());
  Form1->CheckBox_Content->SetChecked(true);
  Form1->Button_StatScan->Click();
  const std::vector<std::u16string> windowHits = MemoLines();

  EXPECT_GE(windowHits.size(), 4u);
  EXPECT_EQ(windowHits,
            ScanCommandHits(tree.root(),
                            {"--content", "--content-threshold", "0.01", "--content-model",
                             kContentModelFile, "--content-mid-model", kContentMidModelFile}));
}

// With archives read on both sides: a zip beside the files, a compressed tar, and a zip inside
// a zip.
TEST_F(WindowAndScanCommand, SameHitsInTheSameOrderInsideArchives) {
  TempTree tree;
  tree.File("视频/色情电影合集.AVI");
  tree.File("下载/资料.zip",
            archive_bytes::Zip({{"2013/成人视频.rmvb", "x"},
                                {"2013/readme.txt", "x"},
                                {"内/黄片.zip", archive_bytes::Zip({{"黄色小说.txt", "x"}})}}));
  tree.File("下载/备份.tar.gz",
            archive_bytes::Make(ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_GZIP,
                                {{"PORN/clip.wmv", "x"}, {"holiday.jpg", "x"}}));

  Form1->cbb1->SetPath(tree.root());
  Form1->CheckBox_Archives->SetChecked(true);
  Form1->Button_StatScan->Click();
  const std::vector<std::u16string> windowHits = MemoLines();

  EXPECT_GE(windowHits.size(), 4u);
  EXPECT_EQ(windowHits, ScanCommandHits(tree.root(), {"--archives"}));
}

}  // namespace
}  // namespace quillane
