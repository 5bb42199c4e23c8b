/*
 * Builds a folder tree below a uniquely named temporary directory and tears it down on
 * destruction. The constructor sets root_, the base of the tree, and the destructor gives the
 * owner access again before it deletes.
 */
#include "TempTree.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempTree::TempTree() {
  std::string pattern = (fs::temp_directory_path() / "quillane-test-XXXXXX").string();
  // mkdtemp writes the name it chose over the six X's, so it needs the string's own writable
  // buffer.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
}

TempTree::~TempTree() {
  std::error_code error;
  // Give back any permission a test took away, so everything can be removed.
  for (auto it = fs::recursive_directory_iterator(root_, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // The iterator opens a folder when it moves on, so access is added before the descent. Links
    // are left out because fs::permissions would change their targets.
    if (it->is_directory(error) && !it->is_symlink(error))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
  }
  fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(root_, error);
}

void TempTree::File(const std::string& relative, const std::string& content) const {
  const fs::path path = Path(relative);
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

void TempTree::Folder(const std::string& relative) const { fs::create_directories(Path(relative)); }

void TempTree::Link(const std::string& target, const std::string& relative) const {
  const fs::path path = Path(relative);
  fs::create_directories(path.parent_path());
  fs::create_symlink(target, path);
}
