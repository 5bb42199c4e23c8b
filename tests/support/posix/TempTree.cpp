/*
 * Makes a temporary folder tree and removes it again, on POSIX systems. The constructor fixes
 * root_, and Path puts it before each relative name the other methods are given. Ordinary entries
 * are made by their full path, while DeepFile and the removal go from one open folder to the next,
 * so the system is handed one name at a time.
 */
#include "TempTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Removes `name` inside the open folder `parent` with all it holds, by handles, so that no
// depth or path length stops it; permissions a test took away are given back first.
void RemoveAt(int parent, const char* name) {
  struct stat st {};
  // Not following links makes a link to a folder count as a plain entry: it is unlinked and its
  // target stays untouched.
  if (fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    unlinkat(parent, name, 0);
    return;
  }
  fchmodat(parent, name, 0700, 0);
  const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    if (DIR* dir = fdopendir(fd)) {
      // The names are gathered before anything is removed, so the folder does not change while
      // readdir walks it.
      std::vector<std::string> names;
      while (const dirent* entry = readdir(dir)) {
        const std::string n = entry->d_name;
        if (n != "." && n != "..") names.push_back(n);
      }
      for (const std::string& n : names) RemoveAt(dirfd(dir), n.c_str());
      // fdopendir took over fd, so closedir closes it too; the explicit close is for when
      // fdopendir failed.
      closedir(dir);
    } else {
      close(fd);
    }
  }
  unlinkat(parent, name, AT_REMOVEDIR);
}

}  // namespace

std::string TempTree::Path(const std::string& relative) const { return root_ + "/" + relative; }

TempTree::TempTree(const std::string& parent) {
  const fs::path base = parent.empty() ? fs::temp_directory_path() : fs::path(parent);
  std::string pattern = (base / "quillane-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
}

TempTree::~TempTree() { RemoveAt(AT_FDCWD, root_.c_str()); }

void TempTree::File(const std::string& relative, const std::string& content) const {
  const fs::path path = Path(relative);
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

void TempTree::Folder(const std::string& relative) const { fs::create_directories(Path(relative)); }

// The target is stored as given, not placed under the root; a relative one is resolved from the
// link's own folder.
void TempTree::Link(const std::string& target, const std::string& relative) const {
  const fs::path path = Path(relative);
  fs::create_directories(path.parent_path());
  fs::create_symlink(target, path);
}

// The path is only put together as text and never opened beyond `under`. With under "a",
// folderName "x", levels 2 and fileName "f" the result is root_ + "/a/x/x/f"; with levels 0 the
// file lies in "a" itself.
std::string TempTree::DeepFile(const std::string& under, const std::string& folderName, int levels,
                               const std::string& fileName, const std::string& content) const {
  Folder(under);
  std::string path = Path(under);
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int level = 0; level < levels && fd >= 0; ++level) {
    // The result is not checked: a folder already there will do, and any other failure shows when
    // openat cannot open it.
    mkdirat(fd, folderName.c_str(), 0755);
    const int next = openat(fd, folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(fd);
    fd = next;
    path += "/" + folderName;
  }
  if (fd < 0) throw std::runtime_error("cannot make the deep folders");
  const int file = openat(fd, fileName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  close(fd);
  if (file < 0) throw std::runtime_error("cannot make the deep file");
  // A short write counts as a failure; the file is closed before the throw so its descriptor does
  // not leak.
  const bool written =
      write(file, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  close(file);
  if (!written) throw std::runtime_error("cannot write the deep file");
  return path + "/" + fileName;
}
