// SplitMasks and MatchesAnyMask against a plain dynamic-programming glob written here: '*'
// takes any run, '?' one unit, ASCII letters equal regardless of case, nothing else folded.
//
// Input: the mask text, a NUL, then the path (units spelt as UnitsFromBytes reads them).
// Without a NUL the input is the path and the masks are the scan's own.

#include "FileMasks.h"
#include "FuzzSupport.h"
#include "Utf.h"

namespace {

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; }

bool PlainMatch(std::u16string_view text, std::u16string_view mask) {
  // matches[j]: whether mask[0..j) matches the text read so far. Two rows for the whole run.
  static std::vector<char> matches;
  static std::vector<char> next;
  matches.assign(mask.size() + 1, 0);
  matches[0] = 1;
  for (size_t j = 0; j < mask.size() && mask[j] == u'*'; ++j) matches[j + 1] = 1;
  for (const char16_t unit : text) {
    next.assign(mask.size() + 1, 0);
    for (size_t j = 0; j < mask.size(); ++j) {
      const char16_t m = mask[j];
      if (m == u'*')
        next[j + 1] = next[j] || matches[j + 1];
      else if (m == u'?' || LowerAscii(m) == LowerAscii(unit))
        next[j + 1] = matches[j];
    }
    matches.swap(next);
  }
  return matches[mask.size()];
}

std::vector<std::u16string> PlainSplit(std::u16string_view text) {
  std::vector<std::u16string> pieces(1);
  for (const char16_t unit : text) {
    if (unit == u';')
      pieces.emplace_back();
    else
      pieces.back().push_back(unit);
  }
  std::erase_if(pieces, [](const std::u16string& piece) { return piece.empty(); });
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillane;
  const std::string_view input = fuzz::AsBytes(data, size);
  const size_t nul = input.find('\0');
  const std::u16string maskText = nul == input.npos ? std::u16string(ScanFileMasks)
                                                    : fuzz::UnitsFromBytes(input.substr(0, nul));
  const std::u16string path =
      fuzz::UnitsFromBytes(nul == input.npos ? input : input.substr(nul + 1));

  const std::vector<std::u16string> masks = SplitMasks(maskText);
  FUZZ_CHECK(masks == PlainSplit(maskText));

  bool any = false;
  for (const std::u16string& mask : masks) {
    const bool one = PlainMatch(path, mask);
    FUZZ_CHECK(MatchesAnyMask(path, {mask}) == one);
    any = any || one;
  }
  FUZZ_CHECK(MatchesAnyMask(path, masks) == any);
  const FileMaskSet set(maskText);
  FUZZ_CHECK(set.Matches(path) == any);
  if (set.DecidedByName()) {
    const std::u16string_view name = std::u16string_view(path).substr(path.rfind(u'/') + 1);
    FUZZ_CHECK(set.NameMatches(Utf16ToUtf8(name)) == any);
  }
  return 0;
}
