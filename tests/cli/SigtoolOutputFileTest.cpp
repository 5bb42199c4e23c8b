// Where `quillane-sigtool build` writes: OUT is replaced whole when the build succeeds, and
// nothing else in its folder, nor anything a name there leads to, is touched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "FixturePaths.h"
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

// A stop signal that comes while the new file exists: the tool removes it and is ended by the
// signal (a shell reports 128 + its number). To hit that moment every time, the tool runs
// under ptrace and is held at a system call: fsync, when the new file is whole but not yet
// renamed, or the rename itself.
enum class HeldAt { Sync, Rename };

struct StopCase {
  const char* name;
  int signalNumber;
  HeldAt heldAt;
};

bool IsCallToHold(unsigned long long number, HeldAt heldAt) {
  if (heldAt == HeldAt::Sync) return number == SYS_fsync;
#ifdef SYS_rename
  if (number == SYS_rename) return true;
#endif
#ifdef SYS_renameat2
  if (number == SYS_renameat2) return true;
#endif
  return number == SYS_renameat;
}

class SigtoolStopped : public SigtoolOutputFile, public ::testing::WithParamInterface<StopCase> {
 protected:
  // Runs build until it enters the call to hold, sends the signal there, lets the tool go and
  // returns its wait status. `namesWhileHeld` gets the folder's names at that moment.
  int BuildAndStop(std::set<std::string>& namesWhileHeld) {
    const std::string list = tree.Path("list.txt");
    const std::string out = Out();
    const pid_t child = fork();
    if (child == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(120);
      execl(kSigtoolPath, kSigtoolPath, "build", list.c_str(), out.c_str(), nullptr);
      _exit(121);
    }
    int status = 0;
    waitpid(child, &status, 0);              // stopped at the exec
    if (!WIFSTOPPED(status)) return status;  // 120: ptrace is not allowed here
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int passOn = 0;
    for (;;) {
      if (ptrace(PTRACE_SYSCALL, child, nullptr, passOn) != 0) break;
      passOn = 0;
      if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return status;
      if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
        passOn = WSTOPSIG(status);
        continue;
      }
      __ptrace_syscall_info info{};
      if (ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0) break;
      if (info.op != PTRACE_SYSCALL_INFO_ENTRY || !IsCallToHold(info.entry.nr, GetParam().heldAt))
        continue;
      namesWhileHeld = Names(tree.Path("out"));
      kill(child, GetParam().signalNumber);
      ptrace(PTRACE_DETACH, child, nullptr, 0);
      waitpid(child, &status, 0);
      return status;
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    ADD_FAILURE() << "the tool ran without being held";
    return -1;
  }
};

TEST_P(SigtoolStopped, LeavesNoNewFileAndEndsByTheSignal) {
  // Room for a list of some size: the new file is as big as the keyword file.
  std::string list;
  for (int i = 0; i < 20000; ++i) list += "keyword " + std::to_string(i) + "\n";
  tree.File("list.txt", list);
  tree.File("out/out.dll", "previous");
  std::set<std::string> whileHeld;
  const int status = BuildAndStop(whileHeld);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 120) GTEST_SKIP() << "no ptrace here";
  ASSERT_TRUE(WIFSIGNALED(status)) << "wait status " << status;
  EXPECT_EQ(WTERMSIG(status), GetParam().signalNumber);
  // The new file was there, beside OUT, when the signal came.
  ASSERT_EQ(whileHeld.size(), 2u);
  EXPECT_TRUE(whileHeld.begin()->starts_with(".quillane-sigtool-")) << *whileHeld.begin();
  EXPECT_EQ(Names(tree.Path("out")), std::set<std::string>{"out.dll"});
  if (GetParam().heldAt == HeldAt::Sync) {
    EXPECT_EQ(ReadFile(Out()), "previous");
  } else {
    // A signal during the rename waits for it: OUT is the new file, whole.
    EXPECT_EQ(Listed(), list);
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, SigtoolStopped,
                         ::testing::Values(StopCase{"InterruptBeforeRename", SIGINT, HeldAt::Sync},
                                           StopCase{"TerminateBeforeRename", SIGTERM, HeldAt::Sync},
                                           StopCase{"HangUpBeforeRename", SIGHUP, HeldAt::Sync},
                                           StopCase{"TerminateDuringRename", SIGTERM,
                                                    HeldAt::Rename}),
                         [](const auto& info) { return std::string(info.param.name); });

// The file is made for every user of the program to read, as the umask allows.
TEST_F(SigtoolOutputFile, NewFileTakesTheUsualPermissions) {
  ASSERT_EQ(Build({"umask 022;", ""}).exitCode, 0);
  EXPECT_EQ(fs::status(Out()).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                 fs::perms::group_read | fs::perms::others_read);
}

}  // namespace
}  // namespace quillane
