#include "SigtoolCommands.h"

#include <cstdio>

#include "FileReplacement.h"
#include "KeywordLineMaker.h"
#include "KeywordList.h"
#include "PlainListFile.h"
#include "SignatureFile.h"
#include "SigtoolError.h"
#include "ToolOutput.h"
#include "Utf.h"

namespace quillane {

void BuildKeywordFile(const std::string& listPath, const std::string& outPath,
                      const std::u16string& passPhrase) {
  KeywordLineMaker maker(passPhrase);
  std::string file;
  for (const PlainKeyword& keyword : ParseKeywordList(ReadPlainListFile(listPath)))
    file += maker.LineFor(keyword, listPath) + "\r\n";
  ReplaceFile(outPath, file);
}

void ListKeywordFile(const std::string& filePath, const std::u16string& passPhrase) {
  const SignatureLoad load = LoadSignatureFile(filePath, passPhrase);
  switch (load.status) {
    case SignatureLoad::Status::Missing:
      throw SigtoolError("no keyword file at " + filePath);
    case SignatureLoad::Status::Unreadable:
      throw SigtoolError("cannot read " + filePath);
    case SignatureLoad::Status::Loaded:
      break;
  }
  for (const std::size_t line : load.undecryptedLines)
    ReportWarning(UndecryptedLineText(filePath, line));
  for (const std::u16string& entry : load.entries) {
    WriteOutput(Utf16ToUtf8(entry) + "\n");
  }
  // The count follows only a list that was written.
  FlushStandardOutput();
  ReportNote(SignatureCountText(load.entries.size()));
}

}  // namespace quillane
