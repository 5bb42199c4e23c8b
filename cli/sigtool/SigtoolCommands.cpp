/*
 * Carries out the two commands, build and list. Build gathers the complete keyword file in memory
 * and touches the output path only as its last step, so a refused keyword leaves that path alone.
 * List sends entries to stdout and warnings and the count to stderr, so redirected output holds
 * entries only.
 */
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
                      const std::u16string& passPhrase, ListReading reading) {
  KeywordLineMaker maker(passPhrase);
  std::string file;
  // Each PlainKeyword owns its text, so the loop does not depend on the temporary file contents it
  // was parsed from.
  for (const PlainKeyword& keyword : ParseKeywordList(ReadPlainListFile(listPath), reading)) {
    file += maker.LineFor(keyword, listPath) + "\r\n";
    const std::string where = listPath + ":" + std::to_string(keyword.lineNumber) + ": ";
    if (keyword.trimmed)
      ReportWarning(where + "blanks around the keyword were trimmed (build --literal keeps them)");
    if (keyword.text.empty()) ReportWarning(where + "empty keyword, which matches every file");
  }
  // Reached only when every keyword was accepted; a list without keywords gives an empty file.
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
  for (const std::string& warning : EmptyKeywordWarnings(load, filePath)) ReportWarning(warning);
  for (const std::u16string& entry : load.entries) {
    WriteOutput(Utf16ToUtf8(entry) + "\n");
  }
  // The count follows only a list that was written.
  FlushStandardOutput();
  // Counts every loaded entry, the empty ones warned about above included.
  ReportNote(SignatureCountText(load.entries.size()));
}

}  // namespace quillane
