#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ReadableFile.h"

namespace quillane {

// How a wait for a worker's message ended.
enum class WorkerWait {
  Message,   // a whole message arrived
  Ended,     // the worker is gone: it crashed, was killed or broke the channel's framing
  TimedOut,  // the deadline passed first
  Stopped,   // the caller's keepWaiting said no
};

// The largest message either side sends: one network input with room to spare.
inline constexpr size_t kLargestWorkerMessage = size_t{1} << 20;

// A helper process of this program that takes requests, each with an open file handed over,
// and answers with messages over a channel of its own (WorkerChannel on its side). It runs apart
// from the terminal (in a process group of its own on Linux, without a console on Windows), so a
// terminal's Ctrl-C reaches only this program, which decides; it is killed when this goes away,
// and dies with this program.
class WorkerProcess {
 public:
  WorkerProcess();
  ~WorkerProcess();
  WorkerProcess(const WorkerProcess&) = delete;
  WorkerProcess& operator=(const WorkerProcess&) = delete;

  // Starts `executable`; false with `error` saying why.
  bool Start(const std::string& executable, std::string& error);
  bool Running() const;

  // Hands `message` and a duplicate of `file` to the worker; false when it is gone.
  bool Send(std::span<const uint8_t> message, const ReadableFile& file);
  // Waits for the worker's next message until `deadline`, asking `keepWaiting` about every
  // 50 ms. After Ended or TimedOut the worker is killed; after Stopped it is killed too,
  // since what it was doing is no longer wanted.
  WorkerWait Receive(std::vector<uint8_t>& message, std::chrono::steady_clock::time_point deadline,
                     const std::function<bool()>& keepWaiting);
  // Caps what the worker may allocate from now on at `bytes` beyond what it holds now: its
  // address space on Linux, its job's memory on Windows.
  void LimitGrowth(uint64_t bytes);
  // Ends the worker at once and waits for it.
  void Kill();

 private:
  struct Process;
  std::unique_ptr<Process> process_;
};

}  // namespace quillane
