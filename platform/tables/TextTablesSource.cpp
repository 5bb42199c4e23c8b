/*
 * Builds the text of a C++ source file holding three character tables. Two are gathered here by
 * asking about every code point in turn, the third comes ready made as pairs; AppendTable then
 * prints each as a constexpr array with a function returning it. A table without entries stops the
 * whole run with an exception.
 */
#include "TextTablesSource.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "UnicodeData.h"
#include "Utf16Units.h"

namespace quillane {
namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

std::string Hex(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(c));
  return text;
}

// Walking upwards leaves the pairs sorted by `from`. Characters that are their own lower case are
// left out, so a lookup that finds nothing means "unchanged".
std::vector<CodePointPair> LowerCasePairs() {
  std::vector<CodePointPair> pairs;
  for (char32_t c = 0; c <= kLastCodePoint; ++c) {
    if (IsSurrogate(c)) continue;
    const char32_t lower = SimpleLowerCase(c);
    if (lower != c) pairs.push_back({c, lower});
  }
  return pairs;
}

std::vector<CodePointRange> DefaultIgnorableRanges() {
  std::vector<CodePointRange> ranges;
  for (char32_t c = 0; c <= kLastCodePoint; ++c) {
    if (!IsDefaultIgnorable(c)) continue;
    // Both ends of a range are inclusive. The code points 3, 4, 5 and 9 give {3, 5} and {9, 9}: 4
    // and 5 each extend the last range, 9 opens a new one.
    if (!ranges.empty() && ranges.back().last + 1 == c)
      ranges.back().last = c;
    else
      ranges.push_back({c, c});
  }
  return ranges;
}

// One table as an array and the function that hands it out, eight entries a line.
template <typename Entry>
void AppendTable(std::string& out, const char* type, const char* function,
                 const std::vector<Entry>& entries, char32_t Entry::*first,
                 char32_t Entry::*second) {
  // An empty table means the data was missing here; a build without it would fold nothing.
  if (entries.empty()) throw std::runtime_error(std::string("no data for ") + function);
  out += "std::span<const " + std::string(type) + "> " + function + "() {\n";
  out += "  static constexpr " + std::string(type) + " kTable[] = {";
  for (size_t i = 0; i < entries.size(); ++i) {
    out += i % 8 == 0 ? "\n    " : " ";
    out += '{';
    // The member pointers choose the two fields, so one template prints both pairs and ranges.
    out += Hex(entries[i].*first);
    out += ", ";
    out += Hex(entries[i].*second);
    out += "},";
  }
  out += "\n  };\n  return kTable;\n}\n\n";
}

}  // namespace

std::string TextTablesSource() {
  std::string out =
      "// Made by quillane-text-tables from ICU and OpenCC at build time; not to be edited.\n"
      "#include \"GeneratedTextTables.h\"\n\n"
      "namespace quillane {\n\n";
  AppendTable(out, "CodePointPair", "GeneratedLowerCasePairs", LowerCasePairs(),
              &CodePointPair::from, &CodePointPair::to);
  AppendTable(out, "CodePointPair", "GeneratedSimplifiedPairs", TraditionalToSimplifiedPairs(),
              &CodePointPair::from, &CodePointPair::to);
  AppendTable(out, "CodePointRange", "GeneratedDefaultIgnorableRanges", DefaultIgnorableRanges(),
              &CodePointRange::first, &CodePointRange::last);
  out += "}  // namespace quillane\n";
  return out;
}

}  // namespace quillane
