#include "WorkerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "WorkerDescriptors.h"

namespace quillane {
namespace {

constexpr auto kAskEvery = std::chrono::milliseconds(50);
// Room for a whole answer, so that the worker writes it at once (the most an ordinary user
// may ask for without raising fs.pipe-max-size).
constexpr int kAnswerPipeSize = 1 << 20;

// Moves a descriptor of the worker's above the numbers it gets there, so that putting one in
// place never overwrites another, nor lands on itself (which would keep close-on-exec).
int AboveWorkerDescriptors(int descriptor) {
  if (descriptor > kWorkerAnswers) return descriptor;
  const int moved = ::fcntl(descriptor, F_DUPFD_CLOEXEC, kWorkerAnswers + 1);
  ::close(descriptor);
  return moved;
}

// The address space in /proc/<pid>/statm, open as `statm`: what the worker holds before a
// decode. Read again from its start, the file says it anew.
uint64_t AddressSpaceOf(int statm) {
  char text[128];
  const ssize_t count = ::pread(statm, text, sizeof text - 1, 0);
  if (count <= 0) return 0;
  text[count] = '\0';
  const unsigned long long pages = std::strtoull(text, nullptr, 10);
  return pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

struct WorkerProcess::Process {
  pid_t pid = -1;
  int requests = -1;
  int answers = -1;  // not blocking: waits are in poll, which asks keepWaiting in between
  int statm = -1;    // opened once, read before each decode
  rlim_t hardLimit = RLIM_INFINITY;  // on its address space, as it inherited it

  ~Process() { End(); }

  void End() {
    for (int* end : {&requests, &answers, &statm}) {
      if (*end >= 0) ::close(*end);
      *end = -1;
    }
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    pid = -1;
  }
};

WorkerProcess::WorkerProcess() = default;
WorkerProcess::~WorkerProcess() = default;

bool WorkerProcess::Running() const { return process_ && process_->pid > 0; }

bool WorkerProcess::Start(const std::string& executable, std::string& error) {
  Kill();
  int requests[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, requests) != 0) {
    error = std::string("cannot make a channel: ") + std::strerror(errno);
    return false;
  }
  int answers[2];
  if (::pipe2(answers, O_CLOEXEC) != 0) {
    error = std::string("cannot make a channel: ") + std::strerror(errno);
    ::close(requests[0]);
    ::close(requests[1]);
    return false;
  }
  // A smaller pipe works too, with more waits for the worker.
  ::fcntl(answers[0], F_SETPIPE_SZ, kAnswerPipeSize);
  ::fcntl(answers[0], F_SETFL, O_NONBLOCK);
  // Its output goes nowhere, so that no decoder's complaint reaches the terminal.
  const int childRequests = AboveWorkerDescriptors(requests[1]);
  const int childAnswers = AboveWorkerDescriptors(answers[1]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, childRequests, kWorkerRequests);
  posix_spawn_file_actions_adddup2(&actions, childAnswers, kWorkerAnswers);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own process group: Ctrl-C at a terminal reaches this program alone. Signals as new:
  // the thread that starts it may hold the stop signals.
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  char* const argv[] = {const_cast<char*>(executable.c_str()), nullptr};
  char* const environment[] = {nullptr};
  pid_t pid = -1;
  const int spawned =
      ::posix_spawn(&pid, executable.c_str(), &actions, &attributes, argv, environment);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(childRequests);
  ::close(childAnswers);
  if (spawned != 0) {
    ::close(requests[0]);
    ::close(answers[0]);
    error = executable + ": " + std::strerror(spawned);
    return false;
  }
  process_ = std::make_unique<Process>();
  process_->pid = pid;
  process_->requests = requests[0];
  process_->answers = answers[0];
  char statm[64];
  std::snprintf(statm, sizeof statm, "/proc/%d/statm", static_cast<int>(pid));
  process_->statm = ::open(statm, O_RDONLY | O_CLOEXEC);
  // The worker cannot change its limits, so the one it was started with stays.
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) == 0) process_->hardLimit = limit.rlim_max;
  return true;
}

bool WorkerProcess::Send(std::span<const uint8_t> message, const ReadableFile& file) {
  if (!Running()) return false;
  const uint32_t length = static_cast<uint32_t>(message.size());
  iovec parts[2] = {{const_cast<uint32_t*>(&length), sizeof length},
                    {const_cast<uint8_t*>(message.data()), message.size()}};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr header{};
  header.msg_iov = parts;
  header.msg_iovlen = 2;
  header.msg_control = control;
  header.msg_controllen = sizeof control;
  cmsghdr* rights = CMSG_FIRSTHDR(&header);
  rights->cmsg_level = SOL_SOCKET;
  rights->cmsg_type = SCM_RIGHTS;
  rights->cmsg_len = CMSG_LEN(sizeof(int));
  const int descriptor = file.Descriptor();
  std::memcpy(CMSG_DATA(rights), &descriptor, sizeof descriptor);
  // Requests are small: the socket takes them whole, or the worker is gone.
  for (;;) {
    const ssize_t sent = ::sendmsg(process_->requests, &header, MSG_NOSIGNAL);
    if (sent == static_cast<ssize_t>(sizeof length + message.size())) return true;
    if (sent < 0 && errno == EINTR) continue;
    process_->End();
    return false;
  }
}

WorkerWait WorkerProcess::Receive(std::vector<uint8_t>& message,
                                  std::chrono::steady_clock::time_point deadline,
                                  const std::function<bool()>& keepWaiting) {
  if (!Running()) return WorkerWait::Ended;
  Process& process = *process_;
  // The length, then the message read straight into `message`: no byte past it is taken, so
  // nothing waits on this side between calls.
  uint32_t length = 0;
  bool haveLength = false;
  size_t had = 0;  // of the part being read
  for (;;) {
    uint8_t* part = haveLength ? message.data() : reinterpret_cast<uint8_t*>(&length);
    const size_t size = haveLength ? message.size() : sizeof length;
    if (had == size) {
      if (haveLength) return WorkerWait::Message;
      if (length > kLargestWorkerMessage) {  // the framing is broken
        process.End();
        return WorkerWait::Ended;
      }
      message.resize(length);
      haveLength = true;
      had = 0;
      continue;
    }
    const ssize_t count = ::read(process.answers, part + had, size - had);
    if (count > 0) {
      had += static_cast<size_t>(count);
      continue;
    }
    if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      process.End();
      return WorkerWait::Ended;
    }
    if (!keepWaiting()) {
      process.End();
      return WorkerWait::Stopped;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      process.End();
      return WorkerWait::TimedOut;
    }
    const auto wait = std::min<std::chrono::steady_clock::duration>(deadline - now, kAskEvery);
    pollfd answers{process.answers, POLLIN, 0};
    ::poll(&answers, 1,
           static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
  }
}

void WorkerProcess::LimitGrowth(uint64_t bytes) {
  if (!Running()) return;
  const uint64_t held = AddressSpaceOf(process_->statm);
  if (held == 0) return;
  const uint64_t wanted = held + bytes;
  const rlim_t hard = process_->hardLimit;
  const rlimit limit{hard == RLIM_INFINITY ? wanted : std::min<uint64_t>(wanted, hard), hard};
  ::prlimit(process_->pid, RLIMIT_AS, &limit, nullptr);
}

void WorkerProcess::Kill() {
  if (process_) process_->End();
  process_.reset();
}

}  // namespace quillane
