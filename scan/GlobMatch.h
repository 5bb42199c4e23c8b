#pragma once

#include <cstddef>

namespace quillane {

// Whole-text match of a pattern where '*' takes any run (the empty one included) and '?'
// takes one unit. Greedy with one backtrack point: time bounded by text x pattern length,
// constant memory. `Pattern` needs size() and operator[]; `equal(textUnit, patternUnit)`
// compares ordinary units.
template <typename Text, typename Pattern, typename Equal>
bool GlobMatch(const Text& text, const Pattern& pattern, Equal equal) {
  constexpr size_t kNone = static_cast<size_t>(-1);
  const size_t n = text.size();
  const size_t m = pattern.size();
  size_t t = 0, p = 0;
  size_t starP = kNone, starT = 0;
  while (t < n) {
    if (p < m && pattern[p] == u'*') {
      starP = p++;
      starT = t;
    } else if (p < m && (pattern[p] == u'?' || equal(text[t], pattern[p]))) {
      ++t;
      ++p;
    } else if (starP != kNone) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < m && pattern[p] == u'*') ++p;
  return p == m;
}

}  // namespace quillane
