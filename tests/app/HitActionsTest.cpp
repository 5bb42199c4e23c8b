#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "AddressRecorder.h"
#include "Clipboard.h"
#include "TempTree.h"
#include "WindowScanFixture.h"

namespace quillane {
namespace {

using ::testing::Contains;
using ::testing::Field;

// A memo with a line the user typed, a hit line, and a hit line the user changed.
class HitActionsTest : public WindowScan {
 protected:
  void SetUp() override {
    WindowScan::SetUp();
    tree_.File("movies/a.avi");
    tree_.File("movies/b.avi");
    Keywords({u""});
    Form1->Show();
    Form1->mmo1->SetText(u"typed by the user\n");
    Choose(tree_.Path("movies"));
    Form1->Button_StatScan->Click();
    std::vector<std::u16string> lines = MemoLines();
    ASSERT_EQ(lines.size(), 3u);
    lines[2] += u" changed";
    Form1->mmo1->SetText(lines[0] + u"\n" + lines[1] + u"\n" + lines[2] + u"\n");
    hit_ = lines[1].substr(Hit("").size());
  }
  static std::vector<std::u16string> Captions(const std::vector<TMenuItem>& items) {
    std::vector<std::u16string> captions;
    for (const TMenuItem& item : items) captions.push_back(item.Caption);
    return captions;
  }
  TempTree tree_;
  std::u16string hit_;  // the path of the one hit line left, line 1
};

TEST_F(HitActionsTest, TheMenuFollowsTheEditItemsAndOffersThePathOnHitLinesOnly) {
  struct Case {
    int line;
    bool hit;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, false}}) {
    const std::vector<TMenuItem> menu = Form1->mmo1->ContextMenu(c.line);
    ASSERT_GE(menu.size(), 5u);
    // The memo's own edit items come first, in the window's language.
    EXPECT_THAT(Captions(menu), Contains(u"复制"));
    EXPECT_THAT(Captions(menu), Contains(u"粘贴"));
    const size_t ours = menu.size() - 4;
    EXPECT_EQ(menu[ours - 1].Caption, u"") << "a separator before the program's items";
    EXPECT_EQ(menu[ours].Caption, u"打开所在文件夹");
    EXPECT_EQ(menu[ours].Enabled, c.hit) << c.line;
    EXPECT_EQ(menu[ours + 1].Caption, u"复制路径");
    EXPECT_EQ(menu[ours + 1].Enabled, c.hit) << c.line;
    EXPECT_EQ(menu[ours + 2].Caption, u"保存结果...");
    EXPECT_TRUE(menu[ours + 2].Enabled) << c.line;
    EXPECT_EQ(menu[ours + 3].Caption, u"查看结果...");
    EXPECT_TRUE(menu[ours + 3].Enabled) << c.line;
  }
}

TEST_F(HitActionsTest, CopyPathPutsTheHitsPathOnTheClipboard) {
  SetClipboardText(u"before");
  Form1->mmo1->ChooseFromContextMenu(0, u"复制路径");
  EXPECT_EQ(ClipboardText(), u"before");
  Form1->mmo1->ChooseFromContextMenu(1, u"复制路径");
  EXPECT_EQ(ClipboardText(), hit_);
}

#ifndef _WIN32
// From the menu or by a double click, a hit line opens its folder in the file manager; a
// double click on a line the user typed opens nothing. (Windows' shell takes explorer.exe from
// the system folder before any place a test could put a stand-in.)
TEST_F(HitActionsTest, AHitLineOpensItsFolderFromTheMenuAndByDoubleClick) {
  AddressRecorder recorder;
  Form1->mmo1->DoubleClickLine(0);
  Form1->mmo1->ChooseFromContextMenu(1, u"打开所在文件夹");
  Form1->mmo1->DoubleClickLine(1);
  const std::string file = Utf16ToUtf8(hit_);
  const std::string opened = "1|" + file.substr(0, file.rfind(kFolderSeparator));
  EXPECT_EQ(recorder.Opened(2), (std::vector<std::string>{opened, opened}));
}
#endif

// The memo tells which line was double-clicked, from where the mouse was.
TEST_F(HitActionsTest, ADoubleClickNamesTheLineUnderTheMouse) {
  std::vector<int> clicked;
  Form1->mmo1->OnLineDoubleClick = [&clicked](int line) { clicked.push_back(line); };
  for (int line : {2, 0, 1}) Form1->mmo1->DoubleClickLine(line);
  EXPECT_EQ(clicked, (std::vector<int>{2, 0, 1}));
}

// Only the hit lines are saved, as the system's editors read text.
TEST_F(HitActionsTest, SavingWritesTheHitLinesAsText) {
  ASSERT_TRUE(Form1->MemoHits->SaveTo(tree_.Path("saved.txt")));
  std::ifstream file(tree_.Path("saved.txt"), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
#ifdef _WIN32
  EXPECT_EQ(bytes, "\xEF\xBB\xBF" + Utf16ToUtf8(Hit("") + hit_) + "\r\n");
#else
  EXPECT_EQ(bytes, Utf16ToUtf8(Hit("") + hit_) + "\n");
#endif
  EXPECT_FALSE(Form1->MemoHits->SaveTo(tree_.Path("no such folder/saved.txt")));
}

}  // namespace
}  // namespace quillane
