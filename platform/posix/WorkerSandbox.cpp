#include "WorkerSandbox.h"

#include <sched.h>
#include <seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "WorkerDescriptors.h"

namespace quillane {
namespace {

// What decoding needs: reading and seeking the files handed over, the channel, memory, time,
// and the calls the C library makes on its own. Everything else fails with EPERM, opening a
// file and making a socket included; starting a program ends the worker.
constexpr int kAllowed[] = {
    SCMP_SYS(read),
    SCMP_SYS(pread64),
    SCMP_SYS(readv),
    SCMP_SYS(write),
    SCMP_SYS(writev),
    SCMP_SYS(recvmsg),
    SCMP_SYS(lseek),
    SCMP_SYS(fstat),
    SCMP_SYS(newfstatat),
    SCMP_SYS(statx),
    SCMP_SYS(close),
    SCMP_SYS(fcntl),
    SCMP_SYS(mmap),
    SCMP_SYS(munmap),
    SCMP_SYS(mremap),
    SCMP_SYS(mprotect),
    SCMP_SYS(brk),
    SCMP_SYS(madvise),
    SCMP_SYS(futex),
    SCMP_SYS(exit),
    SCMP_SYS(exit_group),
    SCMP_SYS(rt_sigreturn),
    SCMP_SYS(rt_sigprocmask),
    SCMP_SYS(clock_gettime),
    SCMP_SYS(gettimeofday),
    SCMP_SYS(getpid),
    SCMP_SYS(gettid),
    SCMP_SYS(sched_yield),
    SCMP_SYS(sched_getaffinity),
    SCMP_SYS(getrandom),
    SCMP_SYS(sysinfo),
    SCMP_SYS(poll),
    SCMP_SYS(ppoll),
    SCMP_SYS(sigaltstack),
    // A new thread registers its restartable sequences, and the C library ends the process
    // when that is refused. Threads are made by clone (below): libheif's codecs decode on
    // their own (libde265 starts one and waits on it, dav1d will not open without them).
    SCMP_SYS(rseq),
};

constexpr int kFatal[] = {SCMP_SYS(execve), SCMP_SYS(execveat), SCMP_SYS(ptrace)};

}  // namespace

bool EnterWorkerSandbox(std::string& error) {
  // Dies with the program that started it, and leaves no core file of what it read.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() == 1) ::_exit(0);
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  // Only its two ends and its output stay open: a descriptor the program that started it let
  // slip through (a display connection, say) is not the worker's to write to.
  ::close_range(kWorkerAnswers + 1, ~0U, 0);
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
    error = std::string("no_new_privs: ") + std::strerror(errno);
    return false;
  }
  scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ERRNO(EPERM));
  if (filter == nullptr) {
    error = "seccomp_init failed";
    return false;
  }
  int result = 0;
  for (int call : kAllowed)
    if (result == 0) result = seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0);
  for (int call : kFatal)
    if (result == 0) result = seccomp_rule_add(filter, SCMP_ACT_KILL_PROCESS, call, 0);
  // Reading its own limits (as the C library does) but never raising them: the program that
  // started it sets them.
  if (result == 0)
    result = seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(prlimit64), 2,
                              SCMP_A0(SCMP_CMP_EQ, 0), SCMP_A2(SCMP_CMP_EQ, 0));
  // Threads, never processes: clone only with CLONE_THREAD, which keeps the new thread in this
  // process and under this filter. clone3 passes its flags in memory a filter cannot read, so
  // it answers "not implemented", and the C library falls back to clone.
  if (result == 0)
    result = seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(clone), 1,
                              SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD));
  if (result == 0) result = seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0);
  if (result == 0) result = seccomp_load(filter);
  seccomp_release(filter);
  if (result != 0) {
    error = std::string("seccomp: ") + std::strerror(-result);
    return false;
  }
  return true;
}

}  // namespace quillane
