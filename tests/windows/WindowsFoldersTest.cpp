// The walk on the Win32 folder calls: paths past 260 characters and names beyond the Basic
// Multilingual Plane. (Wine makes no folder links or junctions of its own; links that lead
// back are made on the Linux side in scan-agrees-with-linux.sh, which Wine follows.)
#include <windows.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "FileMasks.h"
#include "FolderScan.h"
#include "RecordingHost.h"
#include "TempTree.h"
#include "Wtf8.h"

namespace quillane {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

std::wstring Wide(const std::string& path) {
  const std::u16string text = Utf16FromWtf8(path);
  return std::wstring(text.begin(), text.end());
}

std::vector<std::string> Tested(const std::string& folder) {
  RecordingHost host;
  ScanFolder(host, MakeScanPath(folder), ScanFileMasks, true);
  return host.Tested();
}

std::vector<std::string> Hits(const std::string& folder, std::u16string keyword) {
  RecordingHost host;
  host.keywords = {std::move(keyword)};
  ScanFolder(host, MakeScanPath(folder), ScanFileMasks, true);
  std::vector<std::string> hits;
  for (const std::string& event : host.events)
    if (event.rfind("hit ", 0) == 0) hits.push_back(event.substr(4));
  return hits;
}

TEST(WindowsFolders, FilesFarPastTwoHundredSixtyCharactersAreExamined) {
  TempTree tree;
  const std::string deep = tree.DeepFile("d", "a-folder-name-of-thirty-chars", 40, "deep.txt");
  ASSERT_GT(deep.size(), 1200u);
  tree.File("near.txt");
  EXPECT_THAT(Tested(tree.root()), UnorderedElementsAre(tree.Path("near.txt"), deep));
}

// Names with characters beyond the Basic Multilingual Plane (UTF-16 surrogate pairs) are
// listed, opened and matched whole. (A name with an unpaired surrogate, which Windows allows,
// cannot be made under Wine, whose files live on Linux; its conversion is checked in Wtf8Test.)
TEST(WindowsFolders, NamesWithSurrogatePairsAreWalkedAndMatched) {
  TempTree tree;
  const std::string folder = "\U00020000電影";  // a CJK Extension B character first
  const std::string file = tree.Path(folder + "/inner\U0001F600.txt");
  ASSERT_TRUE(CreateDirectoryW(Wide(tree.Path(folder)).c_str(), nullptr));
  const HANDLE made = CreateFileW(Wide(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(made, INVALID_HANDLE_VALUE);
  CloseHandle(made);

  EXPECT_THAT(Hits(tree.root(), u"\U00020000电影"), ElementsAre(file));
  // The examined text, folded to Simplified Chinese.
  EXPECT_THAT(Tested(tree.root()), ElementsAre(tree.Path("\U00020000电影/inner\U0001F600.txt")));
}

}  // namespace
}  // namespace quillane
