// Names only some systems can hold: characters the memo would take as line ends, bytes that
// are not UTF-8, folder links that lead back.
#include <gmock/gmock.h>

#include "TempTree.h"
#include "WindowScanFixture.h"

namespace quillane {
namespace {

using ::testing::UnorderedElementsAreArray;

// Names holding what the memo would take as the end of a line or block: each hit must stay
// one memo line, or the hit count would be thrown off.
TEST_F(WindowScan, NamesShowAsPlainTextAndEachHitStaysOneLine) {
  struct Case {
    const char* name;
    const char* shown;
  };
  const Case cases[] = {
      {"<b>bold</b>.txt", "<b>bold</b>.txt"},
      {"two\nlines.txt", "two\uFFFDlines.txt"},
      {"carriage\rreturn.txt", "carriage\uFFFDreturn.txt"},
      {"line\xE2\x80\xA8separator.txt", "line\uFFFDseparator.txt"},  // U+2028
      {"para\xE2\x80\xA9graph.txt", "para\uFFFDgraph.txt"},          // U+2029
      {"frame\xEF\xB7\x90start.txt", "frame\uFFFDstart.txt"},        // U+FDD0
      {"frame\xEF\xB7\x91"
       "end.txt",
       "frame\uFFFDend.txt"},                      // U+FDD1
      {"vertical\vtab.txt", "vertical\vtab.txt"},  // not a break: kept
  };
  TempTree tree;
  std::vector<std::u16string> hits;
  for (const Case& c : cases) {
    tree.File(c.name);
    hits.push_back(Hit(tree.Path(c.shown)));
  }
  Keywords({u""});
  Choose(tree.root());
  const int before = ScannedFileCount;
  std::vector<std::u16string> shown;
  WhenServed([&] {
    if (Shows("<b>")) shown.push_back(Label());
    return false;
  });
  Form1->Button_StatScan->Click();

  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), Text(tree.Path("<b>bold</b>.txt")));
  EXPECT_THAT(MemoLines(), UnorderedElementsAreArray(hits));
  const int count = static_cast<int>(std::size(cases));
  EXPECT_EQ(Form1->StatusBar1->PanelText(0), Status(before + count, count));
}

TEST_F(WindowScan, LinkLoopBadNamesAndSpecialCasesEndAndShowReplacementCharacters) {
  TempTree tree;
  tree.File("a/x.txt");
  tree.Link(tree.root(), "a/loop");
  tree.File("bad\xff/電影.txt");
  Keywords({u"电影"});
  Choose(tree.root());
  const int before = ScannedFileCount;
  Form1->Button_StatScan->Click();
  EXPECT_EQ(ScannedFileCount - before, 2);
  EXPECT_THAT(MemoLines(), ::testing::ElementsAre(Hit(tree.root() + "/bad\uFFFD/電影.txt")));
}

}  // namespace
}  // namespace quillane
