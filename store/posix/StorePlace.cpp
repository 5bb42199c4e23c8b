/*
 * Picks the default path from the environment and makes whatever is missing at the path in use.
 * MakeStorePlace returns at once when something already stands there. Otherwise MakeFolders climbs
 * to the nearest folder that exists, makes the rest on the way back, and an empty file follows.
 * The first failure ends the work with one line in `problem`.
 */
#include "StorePlace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quillane {
namespace {

// Makes `folder` and the folders above it that are missing, each for its owner only.
bool MakeFolders(const std::string& folder, std::string& problem) {
  if (folder.empty()) return true;
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    problem = folder + ": not a folder";
    return false;
  }
  // With only /a there, /a/b/c first asks for /a/b, so each mkdir finds its parent; slash > 0 ends
  // the climb below the root.
  const size_t slash = folder.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash), problem))
    return false;
  // EEXIST passes because another program may make the folder after the stat above.
  if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return true;
  problem = folder + ": cannot make this folder: " + std::strerror(errno);
  return false;
}

}  // namespace

std::string DefaultResultsStorePath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // The XDG rule: a relative path there is to be ignored.
  if (data && data[0] == '/') return std::string(data) + "/quillane/results.sqlite";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/quillane/results.sqlite";
  return {};
}

bool MakeStorePlace(const std::string& path, std::string& problem) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return true;
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash), problem))
    return false;
  // The mode is given at creation, so the file is at no moment open to others.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0 && errno != EEXIST) {
    problem = "cannot be made: " + std::string(std::strerror(errno));
    return false;
  }
  if (fd >= 0) ::close(fd);
  return true;
}

}  // namespace quillane
