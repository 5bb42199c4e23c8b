#pragma once

#include <cstddef>
#include <string>

namespace quillane {

// A file opened by path for reading, closed when it goes away. Opening never waits: a FIFO
// put in a file's place cannot hang the program.
class ReadableFile {
 public:
  explicit ReadableFile(const std::string& path);
  ~ReadableFile();
  ReadableFile(const ReadableFile&) = delete;
  ReadableFile& operator=(const ReadableFile&) = delete;

  // The errno value of a failed open or examination; 0 once it is open.
  int OpenError() const { return openError_; }
  // Whether what was opened is a regular file (links followed).
  bool IsRegularFile() const { return regular_; }

  // Reads up to `size` bytes: how many, 0 at the end of the file, or -1 with errno set.
  long long Read(char* buffer, size_t size);

 private:
  int fd_ = -1;
  int openError_ = 0;
  bool regular_ = false;
};

}  // namespace quillane
