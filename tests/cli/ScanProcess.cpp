/*
 * Starts the scanner as a child process, collects what it prints and turns its wait status into an
 * exit code. The constructor forks; the child goes through ExecScan, which never returns, while
 * the parent keeps the read ends in out_ and err_. The finishing calls poll and gather text in
 * result_ through ReadSome, then reap the child and set pid_ to -1, so the destructor has nothing
 * to kill. One that runs out of time keeps pid_, and the destructor ends the child.
 */
#include "ScanProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "FixturePaths.h"

namespace {

[[noreturn]] void ExecScan(const std::vector<std::string>& args, const std::string& folder,
                           uint64_t addressSpace) {
  if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
  const rlimit cap{addressSpace, addressSpace};
  if (addressSpace != 0 && setrlimit(RLIMIT_AS, &cap) != 0) _exit(127);
  std::vector<char*> argv{const_cast<char*>(kScanPath)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

// Appends what can be read now; false at the end (a pseudo-terminal ends with EIO).
bool ReadSome(int fd, std::string& into) {
  char buffer[65536];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  // An interrupted read appends nothing but is not the end, so the caller polls again.
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) return false;
  into.append(buffer, static_cast<size_t>(n));
  return true;
}

}  // namespace

ScanProcess::ScanProcess(const std::vector<std::string>& args, const std::string& workingFolder,
                         bool onTerminal, uint64_t addressSpace) {
  if (onTerminal) {
    // One descriptor carries both outputs, so err_ stays -1 and all text lands in result_.out.
    pid_ = forkpty(&out_, nullptr, nullptr, nullptr);
    if (pid_ == 0) ExecScan(args, workingFolder, addressSpace);
  } else {
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
      // Copies made by dup2 do not inherit O_CLOEXEC, so they survive the exec while the original
      // pipe ends close.
      dup2(out[1], STDOUT_FILENO);
      dup2(err[1], STDERR_FILENO);
      ExecScan(args, workingFolder, addressSpace);
    }
    // While the parent held a write end, its reads would never see the end of the stream.
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  if (pid_ < 0) throw std::runtime_error("fork failed");
}

ScanProcess::~ScanProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
  if (err_ >= 0) close(err_);
}

void ScanProcess::WaitForOutput() const {
  pollfd ready{out_, POLLIN, 0};
  while (poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
}

void ScanProcess::Signal(int signalNumber) const { kill(pid_, signalNumber); }

void ScanProcess::CloseOutput() {
  close(out_);
  out_ = -1;
}

// 24 hours is 86,400,000 ms, which fits the int that poll takes; 25 days would not.
ProcessResult ScanProcess::Finish() { return Finish(std::chrono::hours(24)); }

ProcessResult ScanProcess::Finish(std::chrono::seconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  std::vector<pollfd> open;
  for (const int fd : {out_, err_})
    if (fd >= 0) open.push_back({fd, POLLIN, 0});
  while (!open.empty()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return result_;  // the destructor kills it
    if (poll(open.data(), open.size(), static_cast<int>(left.count())) <= 0) continue;
    for (size_t i = 0; i < open.size(); ++i) {
      if (open[i].revents == 0) continue;
      if (!ReadSome(open[i].fd, open[i].fd == out_ ? result_.out : result_.err)) {
        // The erase shifts later entries down, so the loop stops here and the next poll reports
        // what is still ready.
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
  }
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  // An exit with 2 gives 2; an end by SIGKILL (9) gives 128 + 9 = 137.
  result_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result_;
}

ProcessResult ScanProcess::FinishLeavingOutputUnread(std::chrono::seconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  pollfd err{err_, POLLIN, 0};
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    const int ready = poll(&err, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !ReadSome(err_, result_.err)) break;
  }
  // stderr closes when the program ends; a hang check, not a measure of speed.
  int status = 0;
  // Stderr can close before the child exits, so WNOHANG keeps the deadline in force; the poll
  // without descriptors just sleeps 10 ms.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= end) return result_;  // the destructor kills it
    poll(nullptr, 0, 10);
  }
  pid_ = -1;
  result_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result_;
}

ProcessResult RunScan(const std::vector<std::string>& args, const std::string& workingFolder) {
  return ScanProcess(args, workingFolder).Finish();
}
