#pragma once

#include <stdexcept>

namespace quillane {

// A scanner's exit codes, as scripts and mail filters expect them.
enum ExitCode : int {
  kNothingFound = 0,
  kHitsFound = 1,
  kScanError = 2,
  kIncomplete = 3,  // nothing found, but some folders could not be listed
};

// A failure that ends the program with kScanError; the message is one line for stderr.
class ScanFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quillane
