#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillane::testing {

// The hex line for a UTF-16 keyword, its bytes in code page 936 as the program reads them.
std::string LineFor(std::u16string_view keyword, std::u16string_view passPhrase);

enum class FileEncoding { Utf8Mark, Utf16LeMark, Utf16BeMark, NoMark };

// `text` as the bytes of a file in `encoding`, with its byte-order mark.
std::string EncodeFile(std::u16string_view text, FileEncoding encoding);

// The UTF-8 lines of a fixture list, without blank lines and '#' comments.
std::vector<std::string> ReadListLines(const std::string& path);

}  // namespace quillane::testing
