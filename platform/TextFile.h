#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// Writes `lines` to the file at `path` (the system's bytes), replacing it, as this system's
// editors read text: UTF-8, on Windows with a byte-order mark and CR LF line ends. False when
// the file could not be written.
bool WriteTextFile(const std::string& path, const std::vector<std::u16string>& lines);

// Writes `bytes` as they are to the file at `path`, replacing it. False when it could not be
// written.
bool WriteFileBytes(const std::string& path, std::string_view bytes);

}  // namespace quillane
