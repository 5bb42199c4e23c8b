// Keyword files of any bytes through DecryptListFile and SplitLines, against the same
// rules applied to the whole file at once: the mark picks the encoding, the text ends at its
// first NUL, lines end at CR LF, CR or LF, and each line is encrypted hex in code page 936.
// The lines named for the warnings are checked too: those that do not decrypt, and those whose
// keyword holds a line break that leaves an empty piece.
//
// Input: the bytes of the file. This target's copy of the loader reads 61 bytes at a time (see
// CMakeLists.txt), so a character, a UTF-16 unit or a CR LF pair is often cut between two
// reads. The file lives in memory (memfd) and is named by its /proc/self/fd path, so a run
// costs no disk.

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "CodePage.h"
#include "FuzzSupport.h"
#include "LineBreaks.h"
#include "SignatureFile.h"
#include "Unit_Tolvane_DESCrypt.h"
#include "Unit_Tolvane_ListBox_Encryption.h"

namespace {

using quillane::CodePageConverter;
using quillane::fuzz::AsBytes;

struct Encoding {
  const char* codePage;
  size_t markLength;
  size_t unitSize;
};

Encoding EncodingOf(std::string_view file) {
  if (file.starts_with("\xEF\xBB\xBF")) return {"UTF-8", 3, 1};
  if (file.starts_with("\xFF\xFE")) return {"UTF-16LE", 2, 2};
  if (file.starts_with("\xFE\xFF")) return {"UTF-16BE", 2, 2};
  return {"windows-936", 0, 1};
}

// One converter per code page for the whole run: opening one costs more than a small input.
CodePageConverter& Converter(const char* codePage) {
  static CodePageConverter utf8("UTF-8");
  static CodePageConverter utf16le("UTF-16LE");
  static CodePageConverter utf16be("UTF-16BE");
  static CodePageConverter ansi("windows-936");
  const std::string_view name = codePage;
  if (name == "UTF-8") return utf8;
  if (name == "UTF-16LE") return utf16le;
  if (name == "UTF-16BE") return utf16be;
  return ansi;
}

// Calls `line` with each line of `text` by the rules written out once more: the text ends at
// its first NUL, a line at CR LF, CR or LF, and a break at the very end adds no line.
template <typename Line>
void ForEachLine(std::u16string_view text, Line line) {
  size_t start = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] != u'\0'; ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') continue;
    line(text.substr(start, i - start));
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (i > start) line(text.substr(start, i - start));
}

struct ExpectedLoad {
  std::u16string text;                   // the keywords, each followed by CR LF
  std::vector<std::u16string> entries;   // the keywords, split where they hold a line break
  std::vector<size_t> undecryptedLines;  // 1-based, the lines that give no keyword
  std::vector<size_t> lineBreakLines;    // the lines whose keyword splits off an empty piece
};

ExpectedLoad Expected(std::string_view file, const quillane::RoundKeys& schedule) {
  const Encoding encoding = EncodingOf(file);
  std::string_view bytes = file.substr(encoding.markLength);
  bytes.remove_suffix(bytes.size() % encoding.unitSize);  // half a UTF-16 unit is no character
  ExpectedLoad expected;
  size_t lineNumber = 0;
  std::string digits;
  const std::u16string text = Converter(encoding.codePage).Decode(bytes);
  ForEachLine(text, [&](std::u16string_view line) {
    ++lineNumber;
    // ASCII is itself in code page 936 and every other character is bytes of 0x80 and above,
    // or the substitute on Windows when the code page lacks it: never a hex digit. (ICU's
    // converter drops some invisible characters instead, so it cannot serve as the reference.)
    digits.clear();
    bool ascii = true;
    for (const char16_t unit : line) {
      ascii = ascii && unit < 0x80;
      digits.push_back(static_cast<char>(unit));
    }
    std::u16string keyword;
    if (ascii)
      keyword = Converter("windows-936").Decode(quillane::DecryptHexLine(digits, schedule));
    // Decrypted keywords stop before a zero byte, and code page 936 makes no NUL of the
    // others: the loader's text never ends inside the file.
    FUZZ_CHECK(keyword.find(u'\0') == std::u16string::npos);
    expected.text += keyword;
    expected.text += u"\r\n";
    if (keyword.find_first_of(u"\r\n") == std::u16string::npos) {
      if (keyword.empty()) expected.undecryptedLines.push_back(lineNumber);
      expected.entries.push_back(std::move(keyword));
      return;
    }
    // The loader joins each keyword with CR LF and splits the whole text by the line rules.
    bool emptyPiece = false;
    keyword += u"\r\n";
    ForEachLine(keyword, [&](std::u16string_view piece) {
      emptyPiece = emptyPiece || piece.empty();
      expected.entries.emplace_back(piece);
    });
    if (emptyPiece) expected.lineBreakLines.push_back(lineNumber);
  });
  return expected;
}

// The file every run writes its input into: made once, in memory.
struct MemoryFile {
  MemoryFile() {
    fd = memfd_create("Database_Official_Dic.dll", MFD_CLOEXEC);
    if (fd < 0) std::abort();
    path = "/proc/self/fd/" + std::to_string(fd);
  }
  void Write(std::string_view bytes) const {
    if (ftruncate(fd, 0) != 0) std::abort();
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n =
          pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      if (n <= 0) std::abort();
      done += static_cast<size_t>(n);
    }
  }
  int fd;
  std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const MemoryFile memoryFile;
  static const std::u16string_view passPhrase = quillane::DatabasePassPhrase();
  // DecryptHexLine with the pass phrase itself is the fuzz_decrypt_hex_line target's.
  static const quillane::RoundKeys schedule = quillane::BuildRoundKeys(
      quillane::FoldPassPhrase(Converter("windows-936").Encode(passPhrase)),
      quillane::KeyOrder::Decryption);
  const std::string_view file = AsBytes(data, size);
  memoryFile.Write(file);
  const std::string& path = memoryFile.path;

  // What LoadSignatureFile does once it has found the file (a regular one, here): the text of
  // DecryptListFile split by SplitLines.
  const ExpectedLoad expected = Expected(file, schedule);
  std::vector<size_t> undecryptedLines;
  std::vector<size_t> lineBreakLines;
  const std::u16string text =
      quillane::DecryptListFile(passPhrase, path, &undecryptedLines, &lineBreakLines);
  FUZZ_CHECK(text == expected.text);
  FUZZ_CHECK(undecryptedLines == expected.undecryptedLines);
  FUZZ_CHECK(lineBreakLines == expected.lineBreakLines);
  const std::vector<std::u16string> entries = quillane::SplitLines(text);
  FUZZ_CHECK(entries == expected.entries);
  for (const std::u16string& entry : entries)
    FUZZ_CHECK(entry.find_first_of(u"\r\n") == std::u16string::npos);
  // A line is warned about for one reason at most, and there is an empty entry exactly when
  // some line is warned about.
  std::vector<size_t> both;
  std::set_intersection(undecryptedLines.begin(), undecryptedLines.end(), lineBreakLines.begin(),
                        lineBreakLines.end(), std::back_inserter(both));
  FUZZ_CHECK(both.empty());
  const bool anyEmpty =
      std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e.empty(); });
  FUZZ_CHECK(anyEmpty == !(undecryptedLines.empty() && lineBreakLines.empty()));
  return 0;
}
