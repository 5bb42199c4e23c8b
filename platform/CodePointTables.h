#pragma once

#include <algorithm>
#include <span>

namespace quillane {

struct CodePointPair {
  char32_t from;
  char32_t to;
};

struct CodePointRange {
  char32_t first;
  char32_t last;
};

// `c` looked up in pairs sorted by `from`; `c` itself when it has none.
inline char32_t MappedOrSelf(std::span<const CodePointPair> pairs, char32_t c) {
  const auto it =
      std::lower_bound(pairs.begin(), pairs.end(), c,
                       [](const CodePointPair& p, char32_t key) { return p.from < key; });
  return it != pairs.end() && it->from == c ? it->to : c;
}

// Whether `c` lies in one of the sorted, disjoint ranges.
inline bool InRanges(std::span<const CodePointRange> ranges, char32_t c) {
  const auto it =
      std::lower_bound(ranges.begin(), ranges.end(), c,
                       [](const CodePointRange& r, char32_t key) { return r.last < key; });
  return it != ranges.end() && it->first <= c;
}

}  // namespace quillane
