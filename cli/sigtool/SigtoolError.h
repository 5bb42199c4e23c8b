#pragma once

#include <stdexcept>

namespace quillane {

// A failure the tool reports in one line on stderr before it exits with 2.
class SigtoolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quillane
