#include "KeywordList.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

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

// A large list is loaded and compiled through a few tables of tens of megabytes that come
// and go one after the other. Each gets a mapping of its own, handed back whole when freed:
// glibc would otherwise raise its mapping threshold once the first such table is freed and
// carve the next ones from a heap that never shrinks, so the peak would count tables long
// gone.
void KeepLargeBlocksApart() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

KeywordTexts LoadPlainList(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    throw ScanFailure(path + ": no such keyword list");
  std::ifstream file(path, std::ios::binary);
  if (!file) throw ScanFailure(path + ": cannot read keyword list: " + std::strerror(errno));
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  KeywordTexts keywords = SplitKeywordLines(text);
  for (size_t i = 0; i < keywords.size(); ++i) {
    if (keywords[i].empty())
      PrintWarning(path + ": line " + std::to_string(i + 1) +
                   " is empty; an empty keyword matches every file");
  }
  return keywords;
}

KeywordTexts LoadKeywordFile(const std::string& path) {
  // Straight into one buffer: a string per keyword would cost more than the keywords.
  KeywordTexts keywords;
  const SignatureLoad load =
      LoadSignatureFile(path, DatabasePassPhrase(),
                        [&keywords](std::u16string_view keyword) { keywords.Add(keyword); });
  switch (load.status) {
    case SignatureLoad::Status::Missing:
      throw ScanFailure(path + ": no such keyword file");
    case SignatureLoad::Status::Unreadable:
      throw ScanFailure(path + ": cannot read keyword file");
    case SignatureLoad::Status::Loaded:
      break;
  }
  for (const std::string& warning : EmptyKeywordWarnings(load, path)) PrintWarning(warning);
  keywords.ShrinkToFit();
  return keywords;
}

}  // namespace

KeywordTexts SplitKeywordLines(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  KeywordTexts keywords;
  std::u16string keyword;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    keyword.clear();
    AppendUtf8AsUtf16(line, keyword);
    keywords.Add(keyword);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return keywords;
}

KeywordTexts LoadKeywords(const ScanOptions& options) {
  KeepLargeBlocksApart();
  if (options.keywordList) return LoadPlainList(*options.keywordList);
  return LoadKeywordFile(options.database ? *options.database : DefaultKeywordFilePath());
}

}  // namespace quillane
