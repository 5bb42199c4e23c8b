#pragma once

#include <string>

namespace quillane {

// The bytes of the plain list at `path`. Only a regular file is read, and that is tested
// before anything could block on it, so a pipe or a device is refused at once. Reading stops
// at the first line longer than kMaxListLineBytes. Throws SigtoolError naming the file, and
// the line for one too long.
std::string ReadPlainListFile(const std::string& path);

}  // namespace quillane
