// The compiled keyword set against ContainsAnyKeyword, the literal keyword-by-keyword test:
// for every path, the first keyword the literal test accepts on its own is the one the set
// names. Paths go through one set in turn, forwards and then backwards, so the pass that
// resumes after a shared beginning meets many different predecessors.
//
// Input: fields between NUL bytes, units spelt as UnitsFromBytes reads them. The fields before
// the first empty one are the keywords, the ones after it the paths; without an empty field
// the last one is the only path.

#include <optional>
#include <span>
#include <vector>

#include "CompiledKeywordSet.h"
#include "FuzzSupport.h"
#include "Unit_Tolvane_StringSearch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillane;
  const std::vector<std::string_view> fields = fuzz::SplitAtNul(fuzz::AsBytes(data, size));
  std::vector<std::u16string> keywords;
  std::vector<std::u16string> paths;
  keywords.reserve(fields.size());
  paths.reserve(fields.size());
  size_t i = 0;
  for (; i < fields.size() && !fields[i].empty(); ++i)
    keywords.push_back(fuzz::UnitsFromBytes(fields[i]));
  if (i == fields.size()) {
    if (keywords.empty()) return 0;
    paths.push_back(std::move(keywords.back()));
    keywords.pop_back();
  } else {
    for (++i; i < fields.size(); ++i) paths.push_back(fuzz::UnitsFromBytes(fields[i]));
  }
  if (keywords.size() > 32 || paths.size() > 32) return -1;  // keep each run short

  CompiledKeywordSet set(keywords);
  // The literal answer for each path, worked out once; the set answers each path twice.
  std::vector<std::optional<size_t>> firsts;
  firsts.reserve(paths.size());
  for (const std::u16string& path : paths) {
    std::optional<size_t> first;
    for (size_t k = 0; k < keywords.size() && !first; ++k)
      if (ContainsAnyKeyword(path, std::span(keywords).subspan(k, 1))) first = k;

    size_t pauses = 0;
    const bool any = ContainsAnyKeyword(path, keywords, [&] { ++pauses; });
    FUZZ_CHECK(any == first.has_value());
    // Messages are processed after every keyword that was tried and did not match.
    FUZZ_CHECK(pauses == (first ? *first : keywords.size()));
    FUZZ_CHECK(set.FirstMatch(path) == first);
    firsts.push_back(first);
  }
  for (size_t i = paths.size(); i-- > 0;) FUZZ_CHECK(set.FirstMatch(paths[i]) == firsts[i]);
  return 0;
}
