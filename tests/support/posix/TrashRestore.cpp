/*
 * Finds the .trashinfo entry whose decoded Path equals the wanted path, moves the stored file back
 * and deletes the entry. A missing trash folder simply yields no entries, hence false.
 */
#include "TrashRestore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string Decoded(const std::string& text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned value = 0;
    // Two characters must follow the '%', else it is kept as it stands. In "a%20b" the '%' is at
    // 1, "20" gives a space, and i goes on to the 'b' at 4.
    if (text[i] == '%' && i + 2 < text.size() &&
        std::sscanf(text.substr(i + 1, 2).c_str(), "%2x", &value) == 1) {
      decoded += static_cast<char>(value);
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

}  // namespace

bool RestoreFromTrash(const std::string& path) {
  const char* data = std::getenv("XDG_DATA_HOME");
  const fs::path trash = data != nullptr && data[0] == '/'
                             ? fs::path(data) / "Trash"
                             : fs::path(std::getenv("HOME")) / ".local/share/Trash";
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(trash / "info", error)) {
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string info{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const size_t start = info.find("\nPath=");
    if (start == std::string::npos) continue;
    const size_t end = info.find('\n', start + 6);
    // The value starts 6 characters after the match, the length of "\nPath=". For "[Trash
    // Info]\nPath=/a%20b\n", start is 12 and end 24, so 6 characters are taken. Without a closing
    // newline the count is huge and substr stops at the end of the text.
    if (Decoded(info.substr(start + 6, end - start - 6)) != path) continue;
    // stem drops just the last extension: "a.txt.trashinfo" names the stored "a.txt".
    const fs::path stored = trash / "files" / entry.path().stem();
    fs::rename(stored, path, error);
    if (error) return false;
    // Removed after the move, so a failed rename leaves the entry in place.
    fs::remove(entry.path(), error);
    return true;
  }
  return false;
}
