#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FolderHandle.h"

namespace quillane {

// What tells one version of a file from another without reading it: where it lives (device and
// inode; on Windows the volume's serial number and the file index), its size and its last
// change to the nanosecond (on Windows to the 100 ns the system keeps).
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modifiedNanoseconds = 0;
};

// A file opened for reading, closed when it goes away. Opening never waits: a FIFO put in a
// file's place cannot hang the program.
class ReadableFile {
 public:
  // Nothing open (OpenError() is EBADF).
  ReadableFile() = default;
  explicit ReadableFile(const std::string& path);
  // The entry `name` of the open `folder`, without resolving a path from the root again: no
  // path length or chain of links limits it.
  ReadableFile(const FolderHandle& folder, const char* name);
  // Takes over an open descriptor (on Windows a C runtime descriptor), as a file handed over
  // from another process arrives.
  static ReadableFile Adopt(int descriptor);
  ~ReadableFile();
  ReadableFile(ReadableFile&& other) noexcept;
  ReadableFile& operator=(ReadableFile&& other) noexcept;
  ReadableFile(const ReadableFile&) = delete;
  ReadableFile& operator=(const ReadableFile&) = delete;

  // The errno value of a failed open or examination; 0 once it is open.
  int OpenError() const { return openError_; }
  // Whether what was opened is a regular file (links followed).
  bool IsRegularFile() const { return regular_; }
  // The open descriptor (on Windows a C runtime descriptor), -1 when none is open.
  int Descriptor() const { return fd_; }
  // Its size in bytes when it was opened.
  uint64_t Size() const { return size_; }
  // Its stamp when it was opened.
  const FileStamp& Stamp() const { return stamp_; }

  // Reads up to `size` bytes: how many, 0 at the end of the file, or -1 with errno set.
  long long Read(char* buffer, size_t size);
  // The same from `offset`; where Read goes on afterwards is not said.
  long long ReadAt(uint64_t offset, char* buffer, size_t size) const;

 private:
  void Examine();
  void Close();

  int fd_ = -1;
  int openError_ = EBADF;  // nothing open
  bool regular_ = false;
  uint64_t size_ = 0;
  FileStamp stamp_;
};

}  // namespace quillane
