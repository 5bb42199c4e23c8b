#pragma once

#include <QString>
#include <string>

namespace quillane {

// Where Qt finds a picture that the program carries inside (quillane_ui_add_resources).
inline QString ResourcePath(const std::string& resource) {
  return ":/" + QString::fromStdString(resource);
}

}  // namespace quillane
