#include "FileReplacement.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "SigtoolError.h"

namespace quillane {
namespace {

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

// The file this tool made: removed again unless it was renamed into place.
class NewFile {
 public:
  explicit NewFile(const std::string& path) : path_(FolderOf(path) + ".quillane-sigtool-XXXXXX") {
    // mkostemp creates with O_CREAT | O_EXCL: an existing name, link or not, is never opened.
    fd_ = mkostemp(path_.data(), O_CLOEXEC);
    if (fd_ < 0) {
      const int error = errno;
      path_.clear();
      throw SigtoolError("cannot write " + path + ": " + std::strerror(error));
    }
  }
  ~NewFile() {
    if (fd_ >= 0) close(fd_);
    if (!path_.empty()) unlink(path_.c_str());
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

  // Renames the file over `target`; the error number, or 0 once it is no longer ours.
  int RenameOver(const std::string& target) {
    if (std::rename(path_.c_str(), target.c_str()) != 0) return errno;
    path_.clear();
    return 0;
  }

 private:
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
