#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct ProcessResult {
  int exitCode = -1;  // 128 + signal number when a signal ended it
  std::string out;
  std::string err;
};

// quillane-scan running as a child process. Its stdout and stderr are pipes that the test
// reads, or with `onTerminal` one pseudo-terminal that takes both. With `addressSpace` it runs
// with its address space (and its children's) capped at so many bytes, as under `ulimit -v`.
class ScanProcess {
 public:
  explicit ScanProcess(const std::vector<std::string>& args, const std::string& workingFolder = {},
                       bool onTerminal = false, uint64_t addressSpace = 0);
  ~ScanProcess();
  ScanProcess(const ScanProcess&) = delete;
  ScanProcess& operator=(const ScanProcess&) = delete;

  // Blocks until the program has written something to stdout.
  void WaitForOutput() const;
  void Signal(int signalNumber) const;
  // The reader of stdout goes away.
  void CloseOutput();
  pid_t Pid() const { return pid_; }
  // Reads what is left of both outputs and waits for the end.
  ProcessResult Finish();
  // The same until `deadline`: a program still running then is killed and its exit code is
  // left at -1.
  ProcessResult Finish(std::chrono::seconds deadline);
  // Reads stderr only, leaving stdout unread, and waits for the end until `deadline`: a
  // program still running then is killed and its exit code is left at -1.
  ProcessResult FinishLeavingOutputUnread(std::chrono::seconds deadline);

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  ProcessResult result_;
};

// Runs quillane-scan to its end.
ProcessResult RunScan(const std::vector<std::string>& args, const std::string& workingFolder = {});
