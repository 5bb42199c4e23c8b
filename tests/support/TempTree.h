#pragma once

#include <string>

// A folder tree in a fresh temporary directory, removed with everything in it at the end.
class TempTree {
 public:
  // In the system's temporary folder, or in `parent`.
  explicit TempTree(const std::string& parent = {});
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& root() const { return root_; }
  // Absolute path of a path relative to the root ('/' between its names), joined with the
  // system's own folder separator.
  std::string Path(const std::string& relative) const;

  // Each creates the missing parent folders first.
  void File(const std::string& relative, const std::string& content = "") const;
  void Folder(const std::string& relative) const;
  void Link(const std::string& target, const std::string& relative) const;
  // A file holding `content`, `levels` folders named `folderName` deep below the folder `under`
  // (made first), one level at a time so its path may be far longer than the system takes in
  // one piece; returns that path.
  std::string DeepFile(const std::string& under, const std::string& folderName, int levels,
                       const std::string& fileName, const std::string& content = {}) const;

 private:
  std::string root_;
};
