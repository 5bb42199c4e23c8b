#pragma once

#include <string>
#include <string_view>

namespace quillane {

// Reads the keyword file at `path` and decrypts each of its lines with `passPhrase`; returns
// the results, each followed by CR LF (an empty file gives the empty text). A line that does
// not decrypt gives an empty result. Throws std::system_error when the file cannot be opened
// or read.
std::u16string DecryptListFile(std::u16string_view passPhrase, const std::string& path);

}  // namespace quillane
