#pragma once

#include <string>
#include <vector>

#include "TempTree.h"
#include "WindowFixture.h"

namespace quillane {

// Choosing a folder and keywords, and reading what a scan showed.
class WindowScan : public WindowTest {
 protected:
  void Choose(const std::string& folder) { Form1->cbb1->SetPath(folder); }
  void Keywords(std::vector<std::u16string> keywords) {
    Form1->ListBox_WindowsTitleList_Official->SetEntries(std::move(keywords));
  }
  static std::u16string Status(int scanned, int found) {
    return Text("共扫描:" + std::to_string(scanned) + "个文件 发现" + std::to_string(found) +
                "个黄毒文件");
  }
  static std::u16string Hit(const std::string& path) { return Text("发现可疑文件:" + path); }
  static std::u16string Label() { return Form1->ScanLable->Caption(); }
  static bool Shows(const std::string& text) {
    return Label().find(Text(text)) != std::u16string::npos;
  }
  // Fills `tree` with `count` text files, chooses it, and posts a click on "扫描" that runs
  // once the program's message loop does.
  void ScanOnceRunning(const TempTree& tree, int count) {
    for (int i = 0; i < count; ++i) tree.File("f" + std::to_string(i) + ".txt");
    Choose(tree.root());
    Form1->PostCall([] { Form1->Button_StatScan->Click(); });
  }
};

}  // namespace quillane
