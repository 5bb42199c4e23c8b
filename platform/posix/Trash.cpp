#include "Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

namespace quillane {
namespace {

std::string SystemError(int error) { return std::strerror(error); }

std::string Parent(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Name(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string Absolute(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  char* here = getcwd(nullptr, 0);
  std::string absolute = here == nullptr ? std::string() : std::string(here) + "/" + path;
  std::free(here);
  return absolute;
}

// The folder with `mode` (made if missing, not through a link) and its device; none when it
// is not a folder of this user.
std::optional<dev_t> OwnFolder(const std::string& path, mode_t mode) {
  if (mkdir(path.c_str(), mode) != 0 && errno != EEXIST) return std::nullopt;
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid())
    return std::nullopt;
  return status.st_dev;
}

// Makes each folder of `path` below the first that exists, as freedesktop.org asks the
// user's data folder to be made when it is missing.
bool MakeFolders(const std::string& path) {
  for (size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
    if (mkdir(path.substr(0, at).c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (at == std::string::npos) return true;
  }
}

std::string HomeTrash() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/Trash";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return {};
  return std::string(home) + "/.local/share/Trash";
}

// The highest folder above `path` on the same device: the top of its volume.
std::string VolumeTop(const std::string& path, dev_t device) {
  std::string top = Parent(path);
  while (top != "/") {
    const std::string up = Parent(top);
    struct stat status {};
    if (stat(up.c_str(), &status) != 0 || status.st_dev != device) break;
    top = up;
  }
  return top;
}

// Percent-encoding of a path for the Path key: bytes outside the unreserved set and '/'.
std::string Encoded(const std::string& path) {
  std::string text;
  for (const unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("-_.~/", c) != nullptr) {
      text += static_cast<char>(c);
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      text += escape;
    }
  }
  return text;
}

struct TrashPlace {
  std::string folder;     // holds files/ and info/
  std::string shownPath;  // the Path key: absolute, or relative to the volume's top
};

// The trash for a file on `device`, as freedesktop.org has it: the user's own on the home volume,
// else the volume's shared .Trash/<uid> (a sticky folder that is no link) or its .Trash-<uid>.
std::optional<TrashPlace> TrashFor(const std::string& path, dev_t device, std::string& problem) {
  const std::string home = HomeTrash();
  if (!home.empty() && MakeFolders(Parent(home))) {
    struct stat parent {};
    if (stat(Parent(home).c_str(), &parent) == 0 && parent.st_dev == device) {
      if (OwnFolder(home, 0700)) return TrashPlace{home, path};
      problem = "无法使用回收站 " + home;
      return std::nullopt;
    }
  }
  const std::string top = VolumeTop(path, device);
  const std::string relative = path.substr(top == "/" ? 1 : top.size() + 1);
  const std::string uid = std::to_string(geteuid());
  struct stat shared {};
  const std::string sharedTrash = (top == "/" ? "" : top) + "/.Trash";
  if (lstat(sharedTrash.c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
      (shared.st_mode & S_ISVTX) != 0) {
    const std::string mine = sharedTrash + "/" + uid;
    if (const auto at = OwnFolder(mine, 0700); at && *at == device)
      return TrashPlace{mine, relative};
  }
  const std::string own = (top == "/" ? "" : top) + "/.Trash-" + uid;
  if (const auto at = OwnFolder(own, 0700); at && *at == device) return TrashPlace{own, relative};
  problem = "文件所在的磁盘上没有可用的回收站";
  return std::nullopt;
}

std::string DeletionDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

}  // namespace

bool MoveToTrash(const std::string& given, std::string& problem) {
  const std::string path = Absolute(given);
  struct stat status {};
  if (path.empty() || lstat(path.c_str(), &status) != 0) {
    problem = SystemError(errno);
    return false;
  }
  const std::optional<TrashPlace> trash = TrashFor(path, status.st_dev, problem);
  if (!trash) return false;
  const std::string files = trash->folder + "/files";
  const std::string info = trash->folder + "/info";
  if (!OwnFolder(files, 0700) || !OwnFolder(info, 0700)) {
    problem = "无法使用回收站 " + trash->folder;
    return false;
  }
  // The info file, made exclusively, claims the name in files/ before the file takes it.
  const std::string name = Name(path);
  for (int copy = 1; copy < 10000; ++copy) {
    const std::string stored = copy == 1 ? name : name + "." + std::to_string(copy);
    const std::string infoPath = info + "/" + stored + ".trashinfo";
    const int descriptor = open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      problem = SystemError(errno);
      return false;
    }
    const std::string text = "[Trash Info]\nPath=" + Encoded(trash->shownPath) +
                             "\nDeletionDate=" + DeletionDate() + "\n";
    const bool written =
        write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool closed = close(descriptor) == 0;
    const std::string target = files + "/" + stored;
    struct stat taken {};
    if (!written || !closed || lstat(target.c_str(), &taken) == 0) {
      problem = written && closed ? "回收站中已有同名文件" : SystemError(errno);
      unlink(infoPath.c_str());
      if (lstat(target.c_str(), &taken) == 0) continue;
      return false;
    }
    // A rename only: across volumes it fails, and the file stays.
    if (rename(path.c_str(), target.c_str()) != 0) {
      problem = SystemError(errno);
      unlink(infoPath.c_str());
      return false;
    }
    return true;
  }
  problem = "回收站中同名文件太多";
  return false;
}

}  // namespace quillane
