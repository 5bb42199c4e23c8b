#include "FileReplacement.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "SigtoolError.h"

namespace quillane {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The path of the new file while it exists under its own name, for the stop signals' handler:
// a fixed buffer, never allocated, written only while those signals are blocked, so the
// handler never sees it half-written. Empty when there is no such file.
char pendingPath[PATH_MAX + 1];

// Removes the new file, then lets the signal end the program as it would have without the
// handler (SA_RESETHAND restored the default; SA_NODEFER lets it through at once), so the
// exit status says which signal it was. Only async-signal-safe calls.
extern "C" void RemovePendingFile(int signalNumber) {
  if (pendingPath[0] != '\0') unlink(pendingPath);
  raise(signalNumber);
}

// The stop signals blocked for its lifetime.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signalNumber : kStopSignals) sigaddset(&set, signalNumber);
    sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

// The handler in place of the stop signals' default action while the new file exists. A
// signal ignored when the tool started (a background job's SIGINT) stays ignored.
class StopSignalCleanup {
 public:
  StopSignalCleanup() {
    struct sigaction action {};
    action.sa_handler = RemovePendingFile;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : kStopSignals) sigaddset(&action.sa_mask, signalNumber);
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
      installed_[i] = sigaction(kStopSignals[i], nullptr, &previous_[i]) == 0 &&
                      previous_[i].sa_handler != SIG_IGN &&
                      sigaction(kStopSignals[i], &action, nullptr) == 0;
    }
  }
  ~StopSignalCleanup() {
    for (size_t i = 0; i < std::size(kStopSignals); ++i)
      if (installed_[i]) sigaction(kStopSignals[i], &previous_[i], nullptr);
  }
  StopSignalCleanup(const StopSignalCleanup&) = delete;
  StopSignalCleanup& operator=(const StopSignalCleanup&) = delete;

 private:
  struct sigaction previous_[std::size(kStopSignals)]{};
  bool installed_[std::size(kStopSignals)] = {};
};

void RefuseAnythingButAFile(const std::string& path) {
  struct stat st {};
  // When it cannot be examined, creating the new file beside it says why.
  if (lstat(path.c_str(), &st) != 0) return;
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
    throw SigtoolError("will not replace " + path + ": it is not a regular file");
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file this tool made: removed again unless it was renamed into place, also when a stop
// signal ends the tool meanwhile.
class NewFile {
 public:
  explicit NewFile(const std::string& path) : path_(FolderOf(path) + ".quillane-sigtool-XXXXXX") {
    int error = 0;
    {
      // The handler knows the name from the moment the file exists.
      SignalsBlocked blocked;
      const bool fits = path_.size() < sizeof pendingPath;
      // mkostemp creates with O_CREAT | O_EXCL: an existing name, link or not, is never opened.
      fd_ = mkostemp(path_.data(), O_CLOEXEC);
      error = errno;
      // A name too long for the buffer cannot be made anyway (PATH_MAX); then no handler.
      if (fd_ >= 0 && fits) std::memcpy(pendingPath, path_.c_str(), path_.size() + 1);
    }
    if (fd_ < 0) {
      path_.clear();
      throw SigtoolError("cannot write " + path + ": " + std::strerror(error));
    }
  }
  ~NewFile() {
    if (fd_ >= 0) close(fd_);
    SignalsBlocked blocked;
    if (!path_.empty()) unlink(path_.c_str());
    pendingPath[0] = '\0';
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Writes, syncs and closes; the error number of the first step that fails, or 0.
  int Write(std::string_view content) {
    // mkostemp gives 0600; a keyword file is read by every user of the program.
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd_, 0666 & ~mask) != 0) return errno;
    while (!content.empty()) {
      const ssize_t count = write(fd_, content.data(), content.size());
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) return errno;
      if (count == 0) return ENOSPC;
      content.remove_prefix(static_cast<std::size_t>(count));
    }
    if (fsync(fd_) != 0) return errno;
    const int closed = close(fd_);
    fd_ = -1;
    return closed == 0 ? 0 : errno;
  }

  // Renames the file over `target`; the error number, or 0 once it is no longer ours. A stop
  // signal that comes meanwhile ends the tool after the rename, with nothing to remove.
  int RenameOver(const std::string& target) {
    SignalsBlocked blocked;
    if (std::rename(path_.c_str(), target.c_str()) != 0) return errno;
    path_.clear();
    pendingPath[0] = '\0';
    return 0;
  }

 private:
  StopSignalCleanup cleanup_;  // made before the file and undone after it is gone
  std::string path_;
  int fd_ = -1;
};

}  // namespace

void ReplaceFile(const std::string& path, std::string_view content) {
  RefuseAnythingButAFile(path);
  NewFile file(path);
  int error = file.Write(content);
  if (error == 0) error = file.RenameOver(path);
  if (error != 0) throw SigtoolError("cannot write " + path + ": " + std::strerror(error));
}

}  // namespace quillane
