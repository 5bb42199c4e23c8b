/*
 * Makes a temporary folder tree and removes it again, on Windows. Paths are kept as WTF-8 strings
 * with backslashes and turned to UTF-16 by Native just before a system or library call. Where a
 * path may grow past the usual limit, in DeepFile and the destructor, it is first made absolute
 * and given the long-path prefix.
 */
#include "TempTree.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

#include "WideText.h"

namespace fs = std::filesystem;

namespace {

// Paths are the program's WTF-8 byte strings; the file system takes them as UTF-16.
fs::path Native(const std::string& path) { return fs::path(quillane::WideFromWtf8(path)); }

}  // namespace

std::string TempTree::Path(const std::string& relative) const {
  std::string path = root_ + "\\" + relative;
  // The replacing starts behind the root, which stays as it is: "a/b" becomes root_ + "\a\b".
  std::replace(path.begin() + static_cast<std::ptrdiff_t>(root_.size()), path.end(), '/', '\\');
  return path;
}

TempTree::TempTree(const std::string& parent) {
  const fs::path base = parent.empty() ? fs::temp_directory_path() : Native(parent);
  std::random_device random;
  for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
    const fs::path candidate = base / ("quillane-test-" + std::to_string(random()));
    // create_directory returns false when the folder already exists, so root_ stays empty and
    // another random name is tried. Other errors throw at once.
    if (fs::create_directory(candidate)) root_ = quillane::Wtf8FromWide(candidate.native());
  }
  if (root_.empty()) throw std::runtime_error("cannot make a temporary folder");
}

TempTree::~TempTree() {
  // A destructor must not throw, so errors are dropped. The long form is taken literally, which is
  // why the path is made absolute and its slashes turned to backslashes first.
  std::error_code ignored;
  // In the long form, so that folders deeper than 260 characters go too.
  fs::remove_all(L"\\\\?\\" + fs::absolute(Native(root_)).make_preferred().native(), ignored);
}

// Binary mode keeps a '\n' in the content from being written as "\r\n".
void TempTree::File(const std::string& relative, const std::string& content) const {
  const fs::path path = Native(Path(relative));
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

void TempTree::Folder(const std::string& relative) const {
  fs::create_directories(Native(Path(relative)));
}

// The target is used as given, not placed under the root, and the link is made as one to a folder.
void TempTree::Link(const std::string& target, const std::string& relative) const {
  const fs::path path = Native(Path(relative));
  fs::create_directories(path.parent_path());
  // The C++ library has no links on Windows; the system call has.
  if (!CreateSymbolicLinkW(path.c_str(), Native(target).c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY))
    throw std::runtime_error("cannot make the folder link (error " +
                             std::to_string(GetLastError()) + ")");
}

std::string TempTree::DeepFile(const std::string& under, const std::string& folderName, int levels,
                               const std::string& fileName, const std::string& content) const {
  Folder(under);
  // The long form takes any length; each level is made below the one before.
  std::wstring path = L"\\\\?\\" + fs::absolute(Native(Path(under))).make_preferred().native();
  // Two paths grow side by side: `path` in the long form for the system calls, `result` in the
  // ordinary form for the caller. With under "a", folderName "x", levels 2 and fileName "f", the
  // caller gets root_ + "\a\x\x\f".
  std::string result = Path(under);
  const std::wstring name = Native(folderName).native();
  for (int level = 0; level < levels; ++level) {
    path += L"\\" + name;
    result += "\\" + folderName;
    if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      throw std::runtime_error("cannot make the deep folders");
  }
  path += L"\\" + Native(fileName).native();
  // CREATE_NEW refuses a file that is already there, so calling this twice with the same names
  // throws.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot make the deep file");
  DWORD count = 0;
  const bool written =
      WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &count, nullptr) &&
      count == content.size();
  // Closed before the check, so the throw does not leave the file open.
  CloseHandle(file);
  if (!written) throw std::runtime_error("cannot write the deep file");
  return result + "\\" + fileName;
}
