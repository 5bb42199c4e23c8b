#include <random>
#include <set>

#include "TempTree.h"
#include "WindowFixture.h"

namespace quillane {
namespace {

// The user acts at random moments while scans run: stop, a nested scan, exit, the close box.
// Whatever the order, the program must end, and every file tested must be counted exactly
// once. With an empty keyword every tested file is a hit, so the memo lists what was tested.
class WindowStress : public WindowTest {
 protected:
  static void SetUpTestSuite() {
    tree_ = new TempTree;
    for (const char* f : {"a/1.txt", "a/2.jpg", "a/b/3.avi", "a/b/c/4.mp4", "d/5.gif", "d/6.txt",
                          "7.wmv", "8.rm", "e/f/g/9.txt"})
      tree_->File(f);
    tree_->Link(tree_->Path("d"), "e/to-d");
    tree_->Link(tree_->root(), "e/f/loop");
  }
  static void TearDownTestSuite() { delete tree_; }

  static TempTree* tree_;
};

TempTree* WindowStress::tree_ = nullptr;

TEST_F(WindowStress, RandomCommandsDuringScansAlwaysEndWithConsistentCounts) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TearDown();
    StartProgram();
    Form1->ListBox_WindowsTitleList_Official->SetEntries({u""});
    Form1->cbb1->SetPath(tree_->root());
    const int before = ScannedFileCount;

    std::mt19937 rng(seed);
    int nested = 0;
    WhenServed([&] {
      switch (std::uniform_int_distribution<int>(0, 39)(rng)) {
        case 0:
          Form1->Button_StopScan->Click();
          break;
        case 1:
          if (nested < 3) {
            ++nested;
            Form1->Button_StatScan->Click();
          }
          break;
        case 2:
          Form1->Button2->Click();
          break;
        case 3:
          Form1->Close();
          break;
        default:
          break;
      }
      return false;
    });
    // The user starts a scan and, should nothing else end the program, closes it afterwards.
    Form1->PostCall([] {
      Form1->Button_StatScan->Click();
      Form1->Close();
    });

    ASSERT_EQ(RunProgram(), 0);
    EXPECT_TRUE(application_->Terminated());
    const std::vector<std::u16string> tested = MemoLines();
    EXPECT_EQ(ScannedFileCount - before, static_cast<int>(tested.size()));
    EXPECT_EQ(Form1->mmo1->LineCount(), static_cast<int>(tested.size()));
    for (const std::u16string& line : tested)
      ASSERT_TRUE(line.starts_with(Text("发现可疑文件:" + tree_->root()))) << Utf16ToUtf8(line);
  }
}

}  // namespace
}  // namespace quillane
