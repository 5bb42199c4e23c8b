#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "FileProbe.h"
#include "TempTree.h"
#include "Trash.h"
#include "TrashRestore.h"

namespace quillane {
namespace {

TEST(Trash, AMissingFileIsNotTrashedAndSaysWhy) {
  TempTree tree;
  std::string problem;
  EXPECT_FALSE(MoveToTrash(tree.Path("absent.jpg"), problem));
  EXPECT_FALSE(problem.empty());
}

#ifndef _WIN32

std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The user's trash in a data folder of the test's own, on the volume of the files trashed.
class HomeTrash : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr) saved_ = data;
    setenv("XDG_DATA_HOME", tree_.Path("data").c_str(), 1);
  }
  void TearDown() override {
    if (saved_)
      setenv("XDG_DATA_HOME", saved_->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
  std::string Trash(const std::string& relative) const {
    return tree_.Path("data/Trash/" + relative);
  }
  TempTree tree_;
  std::optional<std::string> saved_;
};

TEST_F(HomeTrash, MovesTheFileWithItsInfoAndCanBeRestored) {
  tree_.File("pictures/beach.jpg", "sand");
  std::string problem;
  ASSERT_TRUE(MoveToTrash(tree_.Path("pictures/beach.jpg"), problem)) << problem;
  EXPECT_FALSE(std::filesystem::exists(tree_.Path("pictures/beach.jpg")));
  EXPECT_EQ(Read(Trash("files/beach.jpg")), "sand");
  const std::string info = Read(Trash("info/beach.jpg.trashinfo"));
  EXPECT_EQ(
      info.rfind("[Trash Info]\nPath=" + tree_.Path("pictures/beach.jpg") + "\nDeletionDate=", 0),
      0u)
      << info;
  // DeletionDate is local time as YYYY-MM-DDThh:mm:ss.
  const size_t date = info.find("DeletionDate=") + 13;
  EXPECT_EQ(info.size() - date, 20u) << info;
  EXPECT_EQ(info[date + 10], 'T');
  ASSERT_TRUE(RestoreFromTrash(tree_.Path("pictures/beach.jpg")));
  EXPECT_EQ(Read(tree_.Path("pictures/beach.jpg")), "sand");
  EXPECT_FALSE(std::filesystem::exists(Trash("info/beach.jpg.trashinfo")));
}

// A second file of the same name keeps the first one's place in the trash.
TEST_F(HomeTrash, SameNamesGetNamesOfTheirOwn) {
  tree_.File("a/photo.png", "first");
  tree_.File("b/photo.png", "second");
  std::string problem;
  ASSERT_TRUE(MoveToTrash(tree_.Path("a/photo.png"), problem)) << problem;
  ASSERT_TRUE(MoveToTrash(tree_.Path("b/photo.png"), problem)) << problem;
  EXPECT_EQ(Read(Trash("files/photo.png")), "first");
  EXPECT_EQ(Read(Trash("files/photo.png.2")), "second");
  ASSERT_TRUE(RestoreFromTrash(tree_.Path("b/photo.png")));
  EXPECT_EQ(Read(tree_.Path("b/photo.png")), "second");
  EXPECT_EQ(Read(Trash("files/photo.png")), "first");
}

// Characters outside the unreserved set are percent-encoded in the Path key.
TEST_F(HomeTrash, ThePathKeyIsPercentEncoded) {
  tree_.File("my pictures/海滩 50%.jpg");
  std::string problem;
  ASSERT_TRUE(MoveToTrash(tree_.Path("my pictures/海滩 50%.jpg"), problem)) << problem;
  const std::string info = Read(Trash("info/海滩 50%.jpg.trashinfo"));
  EXPECT_NE(info.find("my%20pictures/%E6%B5%B7%E6%BB%A9%2050%25.jpg\n"), std::string::npos) << info;
}

#else

// The file goes to the Recycle Bin (under Wine, the desktop's trash on the Linux side), from
// which the bin's own restore puts it back.
TEST(Trash, TheFileGoesToTheRecycleBinAndCanBeRestored) {
  TempTree tree;
  tree.File("pictures/beach.jpg", "sand");
  std::string problem;
  ASSERT_TRUE(MoveToTrash(tree.Path("pictures/beach.jpg"), problem)) << problem;
  EXPECT_FALSE(ProbeFile(tree.Path("pictures/beach.jpg")).regularFile);
  ASSERT_TRUE(RestoreFromTrash(tree.Path("pictures/beach.jpg")));
  EXPECT_TRUE(ProbeFile(tree.Path("pictures/beach.jpg")).regularFile);
}

#endif

}  // namespace
}  // namespace quillane
