// Where `quillane-sigtool build` writes: OUT is replaced whole when the build succeeds, and
// nothing else in its folder, nor anything a name there leads to, is touched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <set>

#include "SigtoolRun.h"
#include "TempTree.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::RunTool;
using testing::ShellSetting;
using testing::ToolRun;

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// A list of one keyword, and the folder out/ that OUT goes into.
class SigtoolOutputFile : public ::testing::Test {
 protected:
  SigtoolOutputFile() {
    tree.File("list.txt", "keyword\n");
    tree.File("victim", "precious");
    tree.Folder("out");
  }
  ToolRun Build(const ShellSetting& shell = {}) const {
    return RunTool(tree, {"build", "@/list.txt", "@/out/out.dll"}, shell);
  }
  std::string Listed() const { return RunTool(tree, {"list", "@/out/out.dll"}).out; }
  std::string Out() const { return tree.Path("out/out.dll"); }

  TempTree tree;
};

// Things a user or an attacker left at the name the tool once used for its part file.
struct Planted {
  const char* name;
  void (*plant)(const TempTree& tree);
};

const Planted kPlanted[] = {
    {"LinkToAFile",
     [](const TempTree& tree) { tree.Link(tree.Path("victim"), "out/out.dll.part"); }},
    {"EmptyFolder", [](const TempTree& tree) { tree.Folder("out/out.dll.part"); }},
};

class SigtoolPartName : public SigtoolOutputFile, public ::testing::WithParamInterface<Planted> {};

TEST_P(SigtoolPartName, IsLeftAlone) {
  GetParam().plant(tree);
  const fs::file_type plantedType = fs::symlink_status(Out() + ".part").type();
  const ToolRun build = Build();
  ASSERT_EQ(build.exitCode, 0) << build.err;
  EXPECT_EQ(Listed(), "keyword\n");
  EXPECT_EQ(ReadFile(tree.Path("victim")), "precious");
  EXPECT_EQ(fs::symlink_status(Out() + ".part").type(), plantedType);
  EXPECT_EQ(Names(tree.Path("out")), (std::set<std::string>{"out.dll", "out.dll.part"}));
}

INSTANTIATE_TEST_SUITE_P(Things, SigtoolPartName, ::testing::ValuesIn(kPlanted),
                         [](const auto& info) { return std::string(info.param.name); });

// OUT itself as something other than a file: refused, and left as it was.
struct NotAFile {
  const char* name;
  int (*make)(const char* path);  // 0 on success
};

const NotAFile kNotFiles[] = {
    {"Fifo", [](const char* path) { return mkfifo(path, 0600); }},
    {"Folder", [](const char* path) { return mkdir(path, 0700); }},
    {"CharacterDevice",
     [](const char* path) { return mknod(path, S_IFCHR | 0600, makedev(1, 3)); }},
};

class SigtoolOutputNotAFile : public SigtoolOutputFile,
                              public ::testing::WithParamInterface<NotAFile> {};

TEST_P(SigtoolOutputNotAFile, IsRefused) {
  if (GetParam().make(Out().c_str()) != 0) GTEST_SKIP() << "cannot make one here";
  const fs::file_type type = fs::symlink_status(Out()).type();
  const ToolRun build = Build();
  EXPECT_EQ(build.exitCode, 2);
  EXPECT_EQ(build.err,
            "quillane-sigtool: will not replace " + Out() + ": it is not a regular file\n");
  EXPECT_EQ(fs::symlink_status(Out()).type(), type);
  EXPECT_EQ(Names(tree.Path("out")), std::set<std::string>{"out.dll"});
}

INSTANTIATE_TEST_SUITE_P(Things, SigtoolOutputNotAFile, ::testing::ValuesIn(kNotFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SigtoolOutputFile, ReplacesALinkNotItsTarget) {
  tree.Link(tree.Path("victim"), "out/out.dll");
  const ToolRun build = Build();
  ASSERT_EQ(build.exitCode, 0) << build.err;
  EXPECT_EQ(fs::symlink_status(Out()).type(), fs::file_type::regular);
  EXPECT_EQ(ReadFile(tree.Path("victim")), "precious");
  EXPECT_EQ(Listed(), "keyword\n");
}

// A write that fails half-way (here the file size limit, as a full disk would): the old OUT
// stays, and the new file is gone.
TEST_F(SigtoolOutputFile, FailedWriteKeepsTheOldFileAndLeavesNothing) {
  std::string list;
  for (int i = 0; i < 2000; ++i) list += "keyword " + std::to_string(i) + "\n";
  tree.File("list.txt", list);
  tree.File("out/out.dll", "previous");
  const ToolRun build = Build({"trap '' XFSZ; ulimit -f 1;", ""});
  EXPECT_EQ(build.exitCode, 2);
  EXPECT_TRUE(build.err.starts_with("quillane-sigtool: cannot write " + Out() + ": ")) << build.err;
  EXPECT_EQ(ReadFile(Out()), "previous");
  EXPECT_EQ(Names(tree.Path("out")), std::set<std::string>{"out.dll"});
}

// The file is made for every user of the program to read, as the umask allows.
TEST_F(SigtoolOutputFile, NewFileTakesTheUsualPermissions) {
  ASSERT_EQ(Build({"umask 022;", ""}).exitCode, 0);
  EXPECT_EQ(fs::status(Out()).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                 fs::perms::group_read | fs::perms::others_read);
}

}  // namespace
}  // namespace quillane
