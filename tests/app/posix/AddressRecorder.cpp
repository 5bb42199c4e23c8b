/*
 * Puts a recording xdg-open script ahead of the real one for the object's lifetime: each run
 * appends its argument count and first argument to opened.log, and the destructor writes back the
 * saved PATH.
 */
#include "AddressRecorder.h"

#include <stdlib.h>
#include <sys/stat.h>

namespace quillane {

// A script named xdg-open, first on PATH.
AddressRecorder::AddressRecorder() {
  const std::string log = folder_.Path("opened.log");
  folder_.File("bin/xdg-open", "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" + log + "'\n");
  chmod(folder_.Path("bin/xdg-open").c_str(), 0755);
  const char* path = getenv("PATH");
  saved_ = {path != nullptr ? path : ""};
  setenv("PATH", (folder_.Path("bin") + ":" + saved_.front()).c_str(), 1);
}

AddressRecorder::~AddressRecorder() { setenv("PATH", saved_.front().c_str(), 1); }

}  // namespace quillane
