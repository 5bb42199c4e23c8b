#pragma once

#include <string>

// A folder tree in a fresh temporary directory, removed with everything in it at the end.
class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& root() const { return root_; }
  // Absolute path of a path relative to the root.
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

  // Each creates the missing parent folders first.
  void File(const std::string& relative, const std::string& content = "") const;
  void Folder(const std::string& relative) const;
  void Link(const std::string& target, const std::string& relative) const;

 private:
  std::string root_;
};
