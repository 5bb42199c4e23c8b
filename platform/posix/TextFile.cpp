#include "TextFile.h"

#include <fstream>

#include "Utf.h"

namespace quillane {

bool WriteTextFile(const std::string& path, const std::vector<std::u16string>& lines) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  for (const std::u16string& line : lines) file << Utf16ToUtf8(line) << '\n';
  file.close();
  return !file.fail();
}

}  // namespace quillane
