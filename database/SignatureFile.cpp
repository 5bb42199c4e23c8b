#include "SignatureFile.h"

#include "ExecutablePath.h"
#include "FileProbe.h"
#include "LineBreaks.h"
#include "PathErrors.h"
#include "Unit_Tolvane_ListBox_Encryption.h"

namespace quillane {
namespace {

enum class Presence { Missing, Present, Unknown };

// A regular file, links followed. Errors that say nothing is there count as missing; any
// other (search permission denied, say) means the file may exist but cannot be reached.
Presence ProbeKeywordFile(const std::string& path) {
  const FileProbe probe = ProbeFile(path);
  if (probe.error == 0) return probe.regularFile ? Presence::Present : Presence::Missing;
  return ErrorMeansAbsent(probe.error) ? Presence::Missing : Presence::Unknown;
}

}  // namespace

SignatureLoad LoadSignatureFile(const std::string& path, std::u16string_view passPhrase) {
  std::vector<std::u16string> entries;
  SignatureLoad load = LoadSignatureFile(
      path, passPhrase, [&entries](std::u16string_view entry) { entries.emplace_back(entry); });
  if (load.status == SignatureLoad::Status::Loaded) load.entries = std::move(entries);
  return load;
}

SignatureLoad LoadSignatureFile(const std::string& path, std::u16string_view passPhrase,
                                const std::function<void(std::u16string_view)>& entry) {
  switch (ProbeKeywordFile(path)) {
    case Presence::Missing:
      return {SignatureLoad::Status::Missing, {}, {}, {}};
    case Presence::Unknown:
      return {SignatureLoad::Status::Unreadable, {}, {}, {}};
    case Presence::Present:
      break;
  }
  try {
    SignatureLoad load{SignatureLoad::Status::Loaded, {}, {}, {}};
    // Split again by the line rules, so a keyword that decrypts to text holding CR or LF
    // becomes several entries.
    ForEachLine(DecryptListFile(passPhrase, path, &load.undecryptedLines, &load.lineBreakLines),
                entry);
    return load;
  } catch (...) {
    return {SignatureLoad::Status::Unreadable, {}, {}, {}};
  }
}

std::vector<std::u16string> EntriesOfLine(std::string_view hexLine, std::string_view passBytes,
                                          CodePageConverter& ansi) {
  return KeywordPieces(DecryptKeywordLine(hexLine, passBytes, ansi));
}

std::vector<std::string> EmptyKeywordWarnings(const SignatureLoad& load, const std::string& path) {
  std::vector<std::string> warnings;
  warnings.reserve(load.undecryptedLines.size() + load.lineBreakLines.size());
  auto undecrypted = load.undecryptedLines.begin();
  auto broken = load.lineBreakLines.begin();
  while (undecrypted != load.undecryptedLines.end() || broken != load.lineBreakLines.end()) {
    if (broken == load.lineBreakLines.end() ||
        (undecrypted != load.undecryptedLines.end() && *undecrypted < *broken))
      warnings.push_back(UndecryptedLineText(path, *undecrypted++));
    else
      warnings.push_back(LineBreakLineText(path, *broken++));
  }
  return warnings;
}

std::string DefaultKeywordFilePath() {
  // Without the executable's folder there is no file to find: an empty path loads as missing.
  return BesideExecutable({kKeywordFileName});
}

}  // namespace quillane
