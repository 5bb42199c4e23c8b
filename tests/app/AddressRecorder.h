#pragma once

#include <string>
#include <vector>

#include "TempTree.h"

namespace quillane {

// Stands in for the system's opener of web addresses and its file manager while it lives,
// recording every address or folder the system hands them, so that tests see what really leaves
// the program. On Linux it is the desktop's opener, first on PATH; on Windows the program the
// shell starts for http and https, and an explorer.exe beside the test, found before the
// system's.
class AddressRecorder {
 public:
  AddressRecorder();
  ~AddressRecorder();
  AddressRecorder(const AddressRecorder&) = delete;
  AddressRecorder& operator=(const AddressRecorder&) = delete;

  // One line per call as "argument count|first argument", once `count` calls have arrived (the
  // opener runs on its own; a minute at most).
  std::vector<std::string> Opened(size_t count) const;

 private:
  TempTree folder_;
  std::vector<std::string> saved_;  // what the stand-in replaced
};

}  // namespace quillane
