#include "LinkChain.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>
#include <utility>

#include "FolderHandle.h"

namespace quillane {
namespace {

// The text of the link `name` in `at`; empty when it cannot be read.
std::string ReadLink(int at, const std::string& name) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t length = readlinkat(at, name.c_str(), target.data(), target.size());
    if (length < 0) return {};
    if (static_cast<size_t>(length) < target.size()) {
      target.resize(static_cast<size_t>(length));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

}  // namespace

bool LinkChainEndsAtFolder(int folder, const char* name) {
  FolderHandle from;  // the folder of the link followed next, once it is not `folder`
  int at = folder;
  std::string link = name;
  std::set<std::pair<dev_t, ino_t>> followed;
  for (;;) {
    struct stat st {};
    if (fstatat(at, link.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISLNK(st.st_mode)) return S_ISDIR(st.st_mode);
    if (!followed.insert({st.st_dev, st.st_ino}).second) return false;  // a loop
    const std::string target = ReadLink(at, link);
    if (target.empty()) return false;
    // The target's folders are looked up at once, from the link's folder or from the root;
    // its last name is the next link to follow, unless it names a folder whatever it is.
    const size_t slash = target.rfind('/');
    link = slash == std::string::npos ? target : target.substr(slash + 1);
    if (link.empty() || link == "." || link == "..")
      return fstatat(at, target.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
    if (slash == std::string::npos) continue;
    const std::string parent = slash == 0 ? "/" : target.substr(0, slash);
    FolderHandle next(openat(at, parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!next.IsOpen()) return false;
    from = std::move(next);
    at = from.Descriptor();
  }
}

}  // namespace quillane
