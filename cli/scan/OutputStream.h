#pragma once

#include <string>
#include <string_view>

namespace quillane {

// Buffered writing to a file descriptor. A terminal gets each line at once; a pipe or file
// gets large blocks. After the first failed write everything else is dropped; so it is once
// a stop was asked for and a reader takes nothing for a second (StopSignal.h): the program
// ends instead of waiting for a reader that may never come back.
class OutputStream {
 public:
  OutputStream(int fd, bool lineBuffered);
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  void Write(std::string_view bytes) { buffer_.append(bytes); }
  // Ends the line and writes out what is due.
  void EndLine();
  void Flush();

  bool Failed() const { return error_ != 0; }
  // Output dropped for a reader that stalled after a stop: not an error either.
  bool GaveUp() const { return gaveUp_; }
  // The reader went away: not an error worth a message.
  bool ReaderGone() const;
  int Error() const { return error_; }

 private:
  int fd_;
  bool lineBuffered_;
  int error_ = 0;
  bool gaveUp_ = false;
  std::string buffer_;
};

}  // namespace quillane
