// Keyword files of any bytes through DecryptListFile and LoadSignatureFile, against the same
// rules applied to the whole file at once: the mark picks the encoding, the text ends at its
// first NUL, lines end at CR LF, CR or LF, and each line is encrypted hex in code page 936.
//
// Input: one control byte, then the bytes of the file. Control values 15 mod 16 put the rest
// of the file just past the reader's first buffer, behind a run of spaces (the last one a CR
// when bit 7 is set), leaving as many of its bytes in the first read as bits 4..6 say, so a
// character, a UTF-16 unit or a CR LF pair is cut between two reads. Those runs are slow, so
// they are the rare ones.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "CodePage.h"
#include "FuzzSupport.h"
#include "SignatureFile.h"
#include "Unit_Tolvane_DESCrypt.h"
#include "Unit_Tolvane_ListBox_Encryption.h"

namespace {

using quillane::fuzz::AsBytes;

constexpr size_t kReaderBuffer = 256 * 1024;  // what KeywordFileText reads at a time

struct Encoding {
  const char* codePage;
  size_t markLength;
  size_t unitSize;
  bool bigEndian;
};

Encoding EncodingOf(std::string_view file) {
  if (file.starts_with("\xEF\xBB\xBF")) return {"UTF-8", 3, 1, false};
  if (file.starts_with("\xFF\xFE")) return {"UTF-16LE", 2, 2, false};
  if (file.starts_with("\xFE\xFF")) return {"UTF-16BE", 2, 2, true};
  return {"windows-936", 0, 1, false};
}

std::vector<std::u16string> Lines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  std::u16string line;
  bool afterCr = false;
  bool open = false;
  for (const char16_t unit : text) {
    if (unit == u'\0') break;
    const bool skip = unit == u'\n' && afterCr;
    afterCr = unit == u'\r';
    if (skip) continue;
    if (unit == u'\r' || unit == u'\n') {
      lines.push_back(std::move(line));
      line.clear();
      open = false;
    } else {
      line.push_back(unit);
      open = true;
    }
  }
  if (open) lines.push_back(std::move(line));
  return lines;
}

struct ExpectedLoad {
  std::u16string text;                   // what DecryptListFile gives
  std::vector<size_t> undecryptedLines;  // 1-based, the lines that give no keyword
};

ExpectedLoad Expected(std::string_view file, std::u16string_view passPhrase) {
  const Encoding encoding = EncodingOf(file);
  quillane::CodePageConverter decoder(encoding.codePage);
  quillane::CodePageConverter ansi("windows-936");
  const std::string passBytes = ansi.Encode(passPhrase);
  std::string_view bytes = file.substr(encoding.markLength);
  bytes.remove_suffix(bytes.size() % encoding.unitSize);  // half a UTF-16 unit is no character
  ExpectedLoad expected;
  size_t lineNumber = 0;
  for (const std::u16string& line : Lines(decoder.Decode(bytes))) {
    ++lineNumber;
    // ASCII is itself in code page 936 and every other character is bytes of 0x80 and above,
    // or the substitute on Windows when the code page lacks it: never a hex digit. (ICU's
    // converter drops some invisible characters instead, so it cannot serve as the reference.)
    const bool ascii = std::all_of(line.begin(), line.end(), [](char16_t u) { return u < 0x80; });
    const std::u16string keyword = ascii ? ansi.Decode(quillane::DecryptHexLine(
                                               std::string(line.begin(), line.end()), passBytes))
                                         : std::u16string();
    if (keyword.empty()) expected.undecryptedLines.push_back(lineNumber);
    expected.text += keyword + u"\r\n";
  }
  return expected;
}

std::string BuildFile(uint8_t control, std::string_view rest) {
  if (control % 16 != 15) return std::string(rest);
  const Encoding encoding = EncodingOf(rest);
  const size_t cut = (control >> 4) & 7;  // bytes of the rest that still fit the first read
  const size_t fillerUnits = (kReaderBuffer - encoding.markLength - cut) / encoding.unitSize;
  std::string file(rest.substr(0, encoding.markLength));
  const bool crLast = control & 0x80;
  for (size_t i = 0; i < fillerUnits; ++i) {
    const char c = crLast && i + 1 == fillerUnits ? '\r' : ' ';
    if (encoding.unitSize == 1) {
      file.push_back(c);
    } else {
      file.push_back(encoding.bigEndian ? '\0' : c);
      file.push_back(encoding.bigEndian ? c : '\0');
    }
  }
  file.append(rest.substr(encoding.markLength));
  return file;
}

const std::string& FilePath() {
  static const std::string path = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillane-fuzz-XXXXXX";
    if (!mkdtemp(folder.data())) std::abort();
    static std::string file = folder + "/Database_Official_Dic.dll";
    static std::string dir = folder;
    std::atexit([] {
      unlink(file.c_str());
      rmdir(dir.c_str());
    });
    return file;
  }();
  return path;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string file = BuildFile(data[0], AsBytes(data, size).substr(1));
  const std::string& path = FilePath();
  WriteFile(path, file);

  const std::u16string_view passPhrase = quillane::DatabasePassPhrase();
  std::vector<size_t> undecryptedLines;
  const std::u16string text = quillane::DecryptListFile(passPhrase, path, &undecryptedLines);
  const ExpectedLoad expected = Expected(file, passPhrase);
  FUZZ_CHECK(text == expected.text);
  FUZZ_CHECK(undecryptedLines == expected.undecryptedLines);
  // Decrypted keywords stop before a zero byte, and code page 936 makes no NUL of the others.
  FUZZ_CHECK(text.find(u'\0') == std::u16string::npos);
  FUZZ_CHECK(text.empty() || text.ends_with(u"\r\n"));

  const quillane::SignatureLoad load = quillane::LoadSignatureFile(path, passPhrase);
  FUZZ_CHECK(load.status == quillane::SignatureLoad::Status::Loaded);
  FUZZ_CHECK(load.entries == Lines(expected.text));
  FUZZ_CHECK(load.undecryptedLines == expected.undecryptedLines);
  for (const std::u16string& entry : load.entries)
    FUZZ_CHECK(entry.find_first_of(u"\r\n") == std::u16string::npos);
  return 0;
}
