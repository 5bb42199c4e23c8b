#pragma once

#include <string>
#include <string_view>

namespace quillane {

// Puts `content` at `path` whole or not at all. It is written to a new file of a unique name
// in the same folder, created exclusively (no existing file or link there is opened), synced,
// and renamed over `path`. A `path` that exists as anything but a regular file or a symbolic
// link is refused; a link is replaced by the new file and its target left alone. Throws
// SigtoolError; on any failure the new file, and nothing else, is removed.
void ReplaceFile(const std::string& path, std::string_view content);

}  // namespace quillane
