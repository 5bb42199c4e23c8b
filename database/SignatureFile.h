#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "CodePage.h"

namespace quillane {

// Name of the keyword file that stands beside the executable.
inline constexpr std::string_view kKeywordFileName = "Database_Official_Dic.dll";

// The outcome of loading a keyword file into a signature list.
struct SignatureLoad {
  enum class Status {
    Missing,     // no file of that path (a folder of that name counts as none): empty list
    Unreadable,  // the file exists but cannot be opened or read: empty list, no count shown
    Loaded,      // entries hold the decrypted keywords, one per line, empty ones kept
  };
  Status status = Status::Missing;
  std::vector<std::u16string> entries;
  // 1-based numbers of the file's lines that do not decrypt; each gave an empty entry, which
  // matches every file. For the terminal tools to warn about; the window stays silent.
  std::vector<std::size_t> undecryptedLines;
  // 1-based numbers of the lines that decrypt to text holding a line break which leaves an
  // empty piece ("a\n", "\n", "a\r\rb"): the text was split into its pieces, the empty one
  // among them, which matches every file. Warned about like the lines above.
  std::vector<std::size_t> lineBreakLines;
};

// Loads and decrypts the keyword file at `path` with `passPhrase`. Never throws.
SignatureLoad LoadSignatureFile(const std::string& path, std::u16string_view passPhrase);

// The same, but each entry is handed to `entry` in list order instead of being kept, so a
// caller that stores the list its own way never holds a million strings (`entries` of the
// result stays empty). An entry that `entry` was given before the file proved unreadable is
// not taken back.
SignatureLoad LoadSignatureFile(const std::string& path, std::u16string_view passPhrase,
                                const std::function<void(std::u16string_view)>& entry);

// The entries one line of a keyword file gives when loaded, by the same rules: what the
// program would see of it. `passBytes` is the pass phrase in the ANSI code page `ansi`.
std::vector<std::u16string> EntriesOfLine(std::string_view hexLine, std::string_view passBytes,
                                          CodePageConverter& ansi);

// The size of a signature list as the program shows it: "黄毒库特征码:" N "条".
inline std::string SignatureCountText(size_t count) {
  return "黄毒库特征码:" + std::to_string(count) + "条";
}

// The terminal tools' warning about a line of the keyword file `path` that does not decrypt.
inline std::string UndecryptedLineText(const std::string& path, std::size_t line) {
  return path + ": line " + std::to_string(line) +
         " does not decrypt to a keyword; an empty keyword matches every file";
}

// The warning about a line whose keyword holds a line break that leaves an empty piece.
inline std::string LineBreakLineText(const std::string& path, std::size_t line) {
  return path + ": line " + std::to_string(line) +
         " decrypts to text holding a line break, which loads as several keywords, one of them"
         " empty; an empty keyword matches every file";
}

// The terminal tools' warnings about `load` from the keyword file `path`: one for each line
// that gave an empty entry, whatever the reason, in line order.
std::vector<std::string> EmptyKeywordWarnings(const SignatureLoad& load, const std::string& path);

// The pass phrase fixed when the program was built.
std::u16string_view DatabasePassPhrase();

// The path of the keyword file beside the running executable.
std::string DefaultKeywordFilePath();

}  // namespace quillane
