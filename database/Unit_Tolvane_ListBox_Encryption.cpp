// Reading a keyword file and decrypting its lines into the signature list.
#include "Unit_Tolvane_ListBox_Encryption.h"

#include <algorithm>

#include "CodePage.h"
#include "KeywordFileText.h"
#include "LineBreaks.h"
#include "Unit_Tolvane_DESCrypt.h"

namespace quillane {
namespace {

// The cipher's own digit rule, so the lines kept here are exactly those it can read.
bool IsHexDigit(char16_t unit) { return HexDigitValue(unit) >= 0; }

// One line of the file as the cipher will see it. Only a character that is an ASCII hex digit
// comes out of the ANSI conversion as one, and any other character fails the whole line, so
// the digits are kept only while the line can still decrypt: a long run of anything else
// costs no memory.
class PendingLine {
 public:
  void Append(char16_t unit) {
    hasText_ = true;
    if (!decryptable_) return;
    if (IsHexDigit(unit)) {
      digits_.push_back(static_cast<char>(unit));
    } else {
      decryptable_ = false;
      std::string().swap(digits_);
    }
  }

  bool HasText() const { return hasText_; }

  std::u16string Decrypt(const RoundKeys& schedule, CodePageConverter& ansi) const {
    return decryptable_ ? ansi.Decode(DecryptHexLine(digits_, schedule)) : std::u16string();
  }

 private:
  std::string digits_;
  bool hasText_ = false;
  bool decryptable_ = true;
};

}  // namespace

std::u16string DecryptKeywordLine(std::string_view hexLine, std::string_view passBytes,
                                  CodePageConverter& ansi) {
  return ansi.Decode(DecryptHexLine(hexLine, passBytes));
}

std::vector<std::u16string> KeywordPieces(std::u16string_view keyword) {
  if (keyword.find_first_of(u"\r\n") == std::u16string_view::npos) return {std::u16string(keyword)};
  std::u16string text(keyword);
  text += u"\r\n";
  return SplitLines(text);
}

std::u16string DecryptListFile(std::u16string_view passPhrase, const std::string& path,
                               std::vector<std::size_t>* undecryptedLines,
                               std::vector<std::size_t>* lineBreakLines) {
  KeywordFileText file(path);
  CodePageConverter ansi(kAnsiCodePage);
  // The key schedule of the pass phrase, made once for every line.
  const RoundKeys schedule =
      BuildRoundKeys(FoldPassPhrase(ansi.Encode(passPhrase)), KeyOrder::Decryption);

  std::u16string joined;
  PendingLine line;
  std::size_t lineNumber = 0;
  const auto endLine = [&] {
    ++lineNumber;
    const std::u16string keyword = line.Decrypt(schedule, ansi);
    if (keyword.empty()) {
      if (undecryptedLines) undecryptedLines->push_back(lineNumber);
    } else if (lineBreakLines && keyword.find_first_of(u"\r\n") != std::u16string::npos) {
      const std::vector<std::u16string> pieces = KeywordPieces(keyword);
      if (std::any_of(pieces.begin(), pieces.end(), [](const auto& p) { return p.empty(); }))
        lineBreakLines->push_back(lineNumber);
    }
    joined += keyword;
    joined += u"\r\n";
    line = PendingLine();
  };

  LineBreaks breaks;
  std::u16string piece;
  bool textEnded = false;
  while (!textEnded && file.NextPiece(piece)) {
    for (const char16_t unit : piece) {
      const LineBreaks::Unit kind = breaks.Classify(unit);
      if (kind == LineBreaks::Unit::EndOfText) {
        textEnded = true;  // nothing after a NUL is read
        break;
      }
      if (kind == LineBreaks::Unit::Text) line.Append(unit);
      if (kind == LineBreaks::Unit::Break) endLine();
    }
  }
  if (line.HasText()) endLine();  // a break at the very end adds no line
  return joined;
}

}  // namespace quillane
