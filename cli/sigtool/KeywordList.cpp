/*
 * Cuts the text of a plain list into numbered keywords in one pass, over a view that shrinks by a
 * line each turn. Skipped lines are counted too, so a number always matches the line in the list.
 */
#include "KeywordList.h"

namespace quillane {
namespace {

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlank = " \t\r";
  const size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  // For " ab " first is 1 and the last non-blank is 2, so the length is 2.
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

}  // namespace

std::vector<PlainKeyword> ParseKeywordList(std::string_view utf8, ListReading reading) {
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
  std::vector<PlainKeyword> keywords;
  int lineNumber = 0;
  while (!utf8.empty()) {
    ++lineNumber;
    const size_t end = utf8.find('\n');
    std::string_view line = utf8.substr(0, end);
    // Without a line feed the rest is consumed whole; npos + 1 would wrap to 0 and the loop would
    // never end.
    utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
    // A CR before the LF is part of the line break.
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    if (reading == ListReading::Literal) {
      keywords.push_back({lineNumber, std::string(line), false});
      continue;
    }
    const std::string_view keyword = Trim(line);
    if (keyword.empty() || keyword.front() == '#') continue;
    keywords.push_back({lineNumber, std::string(keyword), keyword.size() != line.size()});
  }
  return keywords;
}

}  // namespace quillane
