/*
 * Replaces whole files with the given text or bytes, checking the stream once at the end.
 */
#include "TextFile.h"

#include <fstream>

#include "Utf.h"

namespace quillane {

bool WriteTextFile(const std::string& path, const std::vector<std::u16string>& lines) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  for (const std::u16string& line : lines) file << Utf16ToUtf8(line) << '\n';
  // Closing flushes the buffer, so a full disk may show only now.
  file.close();
  return !file.fail();
}

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return !file.fail();
}

}  // namespace quillane
