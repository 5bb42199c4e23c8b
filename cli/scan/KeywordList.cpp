#include "KeywordList.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Diagnostics.h"
#include "ExitCode.h"
#include "SignatureFile.h"
#include "Utf.h"

namespace quillane {
namespace {

std::vector<std::u16string> LoadPlainList(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    throw ScanFailure(path + ": no such keyword list");
  std::ifstream file(path, std::ios::binary);
  if (!file) throw ScanFailure(path + ": cannot read keyword list: " + std::strerror(errno));
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::u16string> keywords = SplitKeywordLines(text);
  for (size_t i = 0; i < keywords.size(); ++i) {
    if (keywords[i].empty())
      PrintWarning(path + ": line " + std::to_string(i + 1) +
                   " is empty; an empty keyword matches every file");
  }
  return keywords;
}

std::vector<std::u16string> LoadKeywordFile(const std::string& path) {
  SignatureLoad load = LoadSignatureFile(path, DatabasePassPhrase());
  switch (load.status) {
    case SignatureLoad::Status::Missing:
      throw ScanFailure(path + ": no such keyword file");
    case SignatureLoad::Status::Unreadable:
      throw ScanFailure(path + ": cannot read keyword file");
    case SignatureLoad::Status::Loaded:
      break;
  }
  for (const std::size_t line : load.undecryptedLines)
    PrintWarning(UndecryptedLineText(path, line));
  return std::move(load.entries);
}

}  // namespace

std::vector<std::u16string> SplitKeywordLines(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<std::u16string> keywords;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    keywords.push_back(Utf8ToUtf16(line));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return keywords;
}

std::vector<std::u16string> LoadKeywords(const ScanOptions& options) {
  if (options.keywordList) return LoadPlainList(*options.keywordList);
  return LoadKeywordFile(options.database ? *options.database : DefaultKeywordFilePath());
}

}  // namespace quillane
