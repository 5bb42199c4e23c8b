#include "TextFile.h"

#include <cstdio>

#include "Utf.h"
#include "WideText.h"

namespace quillane {

// Notepad takes a file without a byte-order mark for the ANSI code page.
bool WriteTextFile(const std::string& path, const std::vector<std::u16string>& lines) {
  std::string bytes = "\xEF\xBB\xBF";
  for (const std::u16string& line : lines) bytes += Utf16ToUtf8(line) + "\r\n";
  return WriteFileBytes(path, bytes);
}

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
  FILE* file = _wfopen(WideFromWtf8(path).c_str(), L"wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace quillane
