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
  switch (ProbeKeywordFile(path)) {
    case Presence::Missing:
      return {SignatureLoad::Status::Missing, {}, {}};
    case Presence::Unknown:
      return {SignatureLoad::Status::Unreadable, {}, {}};
    case Presence::Present:
      break;
  }
  try {
    SignatureLoad load{SignatureLoad::Status::Loaded, {}, {}};
    // Split again by the line rules, so a keyword that decrypts to text holding CR or LF
    // becomes several entries.
    load.entries = SplitLines(DecryptListFile(passPhrase, path, &load.undecryptedLines));
    return load;
  } catch (...) {
    return {SignatureLoad::Status::Unreadable, {}, {}};
  }
}

std::vector<std::u16string> EntriesOfLine(std::string_view hexLine, std::string_view passBytes,
                                          CodePageConverter& ansi) {
  // The loader ends every decrypted line with CR LF before it splits the whole text.
  return SplitLines(DecryptKeywordLine(hexLine, passBytes, ansi) + u"\r\n");
}

std::string DefaultKeywordFilePath() {
  const std::string folder = ExecutableFolder();
  // Without the executable's folder there is no file to find: an empty path loads as missing.
  if (folder.empty()) return {};
  return folder + "/" + std::string(kKeywordFileName);
}

}  // namespace quillane
