#pragma once

#include <stdexcept>
#include <string>

namespace quillane {

// What is wrong with a model's files, as the one-line message ContentModel::Load hands back.
// Thrown only inside the loader, which catches it.
class ModelError : public std::runtime_error {
 public:
  explicit ModelError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quillane
