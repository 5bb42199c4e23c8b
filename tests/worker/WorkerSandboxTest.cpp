// What a decoder worker can still do once it has entered its sandbox, tried in a child process
// of the test: it keeps reading and writing what it holds open, and loses the rest.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>

#include "TempTree.h"
#include "WorkerSandbox.h"

namespace quillane {
namespace {

// How an attempt in the child went; its exit code.
enum Result { kAsExpected = 0, kAllowed = 1, kOtherError = 2, kNoSandbox = 3 };

// What the child is given: a file it may read, opened before the sandbox, and the write end of
// a pipe.
struct Held {
  const char* path;
  int file;
  int pipe;
};

// A call that must fail with EPERM.
Result Refused(int result) {
  if (result >= 0) return kAllowed;
  return errno == EPERM ? kAsExpected : kOtherError;
}

Result OpenAFile(const Held& held) { return Refused(open(held.path, O_RDONLY | O_CLOEXEC)); }
Result OpenAFileInAFolder(const Held& held) {
  return Refused(openat(AT_FDCWD, held.path, O_RDONLY | O_CLOEXEC));
}
Result MakeAFile(const Held& held) {
  return Refused(open((std::string(held.path) + "-new").c_str(), O_WRONLY | O_CREAT, 0600));
}
Result MakeANetworkSocket(const Held&) { return Refused(socket(AF_INET, SOCK_STREAM, 0)); }
Result MakeALocalSocket(const Held&) { return Refused(socket(AF_UNIX, SOCK_STREAM, 0)); }
Result StartAProcess(const Held&) { return Refused(fork()); }
// posix_spawn shares the worker's memory with the child it makes (clone3, then clone with
// CLONE_VM but not CLONE_THREAD): refused all the same.
Result SpawnAProcess(const Held&) {
  char* const argv[] = {const_cast<char*>("/bin/true"), nullptr};
  pid_t child = 0;
  const int error = posix_spawn(&child, argv[0], nullptr, nullptr, argv, environ);
  if (error == 0) return kAllowed;
  return error == EPERM ? kAsExpected : kOtherError;
}
// The picture codecs decode on threads of their own.
Result StartAThread(const Held&) {
  std::atomic<bool> ran = false;
  std::thread thread([&] { ran = true; });
  thread.join();
  return ran ? kAsExpected : kOtherError;
}
// The program that started the worker sets its memory cap; the worker cannot lift it.
Result RaiseItsMemoryCap(const Held&) {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0) return kOtherError;
  limit.rlim_cur = limit.rlim_max;
  return Refused(setrlimit(RLIMIT_AS, &limit));
}
Result ReadAnOpenFile(const Held& held) {
  char byte = 0;
  return pread(held.file, &byte, 1, 0) == 1 && byte == 'x' ? kAsExpected : kOtherError;
}
Result WriteAnOpenPipe(const Held& held) {
  return write(held.pipe, "y", 1) == 1 ? kAsExpected : kOtherError;
}
Result ExamineAnOpenFile(const Held& held) {
  struct stat st {};
  return fstat(held.file, &st) == 0 && st.st_size == 1 ? kAsExpected : kOtherError;
}
// Never returns when the sandbox holds.
Result RunAProgram(const Held&) {
  char* const argv[] = {const_cast<char*>("/bin/true"), nullptr};
  execv(argv[0], argv);
  return kAllowed;
}

struct SandboxCase {
  const char* name;
  Result (*attempt)(const Held&);
  int killedBy;  // the signal that ends the child, 0 when it exits
};

class ContentWorkerSandbox : public ::testing::TestWithParam<SandboxCase> {};

TEST_P(ContentWorkerSandbox, LeavesTheWorkerOnlyWhatItHolds) {
  const SandboxCase& c = GetParam();
  TempTree tree;
  tree.File("readable", "x");
  const std::string path = tree.Path("readable");
  // Nothing stops the same calls outside the sandbox.
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(file, 0);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Where a worker holds what it was started with; the sandbox closes everything else.
    if (dup2(file, 0) != 0 || dup2(ends[1], 1) != 1) _exit(kOtherError);
    std::string error;
    if (!EnterWorkerSandbox(error)) _exit(kNoSandbox);
    _exit(c.attempt(Held{path.c_str(), 0, 1}));
  }
  close(ends[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  if (c.killedBy != 0) {
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.killedBy);
  } else {
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kAsExpected);
  }
  char written = 0;
  const bool wrote = read(ends[0], &written, 1) == 1 && written == 'y';
  EXPECT_EQ(wrote, c.attempt == WriteAnOpenPipe);
  close(ends[0]);
  close(file);
  EXPECT_FALSE(std::filesystem::exists(path + "-new"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentWorkerSandbox,
    ::testing::Values(SandboxCase{"OpeningAFileFails", OpenAFile, 0},
                      SandboxCase{"OpeningAFileInAFolderFails", OpenAFileInAFolder, 0},
                      SandboxCase{"MakingAFileFails", MakeAFile, 0},
                      SandboxCase{"MakingANetworkSocketFails", MakeANetworkSocket, 0},
                      SandboxCase{"MakingALocalSocketFails", MakeALocalSocket, 0},
                      SandboxCase{"StartingAProcessFails", StartAProcess, 0},
                      SandboxCase{"SpawningAProcessFails", SpawnAProcess, 0},
                      SandboxCase{"StartingAThreadWorks", StartAThread, 0},
                      SandboxCase{"RaisingItsMemoryCapFails", RaiseItsMemoryCap, 0},
                      SandboxCase{"ReadingAnOpenFileWorks", ReadAnOpenFile, 0},
                      SandboxCase{"WritingAnOpenPipeWorks", WriteAnOpenPipe, 0},
                      SandboxCase{"ExaminingAnOpenFileWorks", ExamineAnOpenFile, 0},
                      SandboxCase{"RunningAProgramKillsIt", RunAProgram, SIGSYS}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillane
