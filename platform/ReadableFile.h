#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// Reads `file` from its start into `buffer` until it is full or the file ends: how many bytes,
// or -1 with errno set when a read failed.
inline long long ReadFileStart(const ReadableFile& file, uint8_t* buffer, size_t size) {
  size_t had = 0;
  while (had < size) {
    const long long count = file.ReadAt(had, reinterpret_cast<char*>(buffer) + had, size - had);
    if (count < 0) return -1;
    if (count == 0) break;
    had += static_cast<size_t>(count);
  }
  return static_cast<long long>(had);
}

// The same into `bytes`, up to `limit` of them; false when a read failed.
inline bool ReadFileStart(const ReadableFile& file, std::vector<uint8_t>& bytes, size_t limit) {
  bytes.resize(limit);
  const long long had = ReadFileStart(file, bytes.data(), limit);
  bytes.resize(had < 0 ? 0 : static_cast<size_t>(had));
  return had >= 0;
}

}  // namespace quillane
