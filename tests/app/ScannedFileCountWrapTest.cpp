#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "TempTree.h"
#include "WindowFixture.h"

namespace quillane {
namespace {

using WindowCountWrap = WindowTest;

// The count is never reset, so a long-lived program can pass 2^31 examined files. It must wrap
// to the lowest 32-bit value, as the status bar has always shown it, and not overflow (the
// sanitizer build stops the test at a signed overflow).
TEST_F(WindowCountWrap, CountPastTheLargestValueWrapsToTheLowest) {
  TempTree tree;
  tree.File("电影/a.avi");
  tree.File("notes.doc");  // no mask matches: not counted
  Form1->ListBox_WindowsTitleList_Official->SetEntries({u"电影"});
  Form1->cbb1->SetPath(tree.root());

  const int32_t saved = ScannedFileCount;
  ScannedFileCount = std::numeric_limits<int32_t>::max();
  Form1->Button_StatScan->Click();
  const int32_t after = ScannedFileCount;
  ScannedFileCount = saved;  // later tests in this process count from an ordinary value

  EXPECT_EQ(after, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(Form1->StatusBar1->PanelText(0), u"共扫描:-2147483648个文件 发现1个黄毒文件");
  EXPECT_EQ(MemoLines(),
            std::vector<std::u16string>{Text("发现可疑文件:" + tree.Path("电影/a.avi"))});
}

}  // namespace
}  // namespace quillane
