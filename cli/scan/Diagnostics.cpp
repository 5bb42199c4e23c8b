#include "Diagnostics.h"

#include <cstdio>

namespace quillane {
namespace {

void PrintLine(std::string_view kind, std::string_view message) {
  std::fprintf(stderr, "quillane-scan: %.*s%.*s\n", static_cast<int>(kind.size()), kind.data(),
               static_cast<int>(message.size()), message.data());
}

}  // namespace

void PrintError(std::string_view message) { PrintLine("", message); }

void PrintWarning(std::string_view message) { PrintLine("warning: ", message); }

}  // namespace quillane
