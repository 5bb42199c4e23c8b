#pragma once

#include <string_view>

namespace quillane {

// Writes "quillane-scan: <message>" as one line on stderr.
void PrintError(std::string_view message);

// The same with "warning: " before the message.
void PrintWarning(std::string_view message);

}  // namespace quillane
