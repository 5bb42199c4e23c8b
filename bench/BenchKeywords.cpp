/*
 * Generates the keyword lists and paths that the keyword benchmarks feed to the matchers. Ordinary
 * keywords are drawn at random and kept only if they miss the given texts, while the wildcard list
 * and its path are built as a pair, so their number ranges must change together. Seeds are fixed
 * or passed in, so runs can be compared.
 */
#include "BenchKeywords.h"

#include <random>
#include <unordered_set>

#include "CaseMapping.h"
#include "Unit_Tolvane_Function.h"

namespace quillane::bench {
namespace {

// Common characters, Simplified and Traditional, several of which occur in kMixedPath so
// the search often finds a first unit and has to look further.
constexpr std::u16string_view kHan =
    u"电影视频收藏小说海边度假张伟国语字幕高清完整版無碼無删減写真图片合集下载种子成人"
    u"電視劇動漫漢化壓縮包音樂歌曲专辑演唱會直播錄像偷拍自拍美女少女學生制服禁片";
constexpr std::u16string_view kSyllables[] = {
    u"xiao", u"shuo", u"dian", u"ying", u"mei", u"nv",  u"zhong", u"zi",   u"gao", u"qing",
    u"wu",   u"ma",   u"tou",  u"pai",  u"shi", u"pin", u"hai",   u"bian", u"jia", u"lu"};
constexpr std::u16string_view kWords[] = {
    u"Summer", u"holiday", u"final",      u"cut",    u"DSC",     u"video",  u"movie", u"clip",
    u"HD",     u"uncut",   u"collection", u"series", u"episode", u"season", u"REMUX", u"bluray"};

// `value` in `width` decimal digits, zeros in front.
std::u16string Digits(int value, int width) {
  // Digits(7, 3) gives "007"; a value too long for the width loses its leading digits.
  std::u16string digits(static_cast<size_t>(width), u'0');
  for (auto it = digits.rbegin(); it != digits.rend() && value > 0; ++it, value /= 10)
    *it = static_cast<char16_t>(u'0' + value % 10);
  return digits;
}

}  // namespace

std::vector<std::u16string> MissingKeywords(size_t count, const std::vector<std::u16string>& avoid,
                                            uint32_t seed) {
  std::vector<std::u16string> folded;
  for (const std::u16string& text : avoid) {
    folded.push_back(ToSimplifiedChinese(text));
    LowerCaseInPlace(folded.back());
  }
  std::mt19937 random(seed);
  // The standard fixes mt19937's output but not that of its distributions, so a plain remainder
  // keeps the list the same with every library.
  const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };

  std::vector<std::u16string> keywords;
  std::unordered_set<std::u16string> seen;
  // Refused draws are simply repeated, so a count beyond the distinct keywords these tables can
  // form would loop forever.
  while (keywords.size() < count) {
    std::u16string keyword;
    switch (pick(3)) {
      case 0:  // a Chinese word of two to four characters
        for (size_t n = 2 + pick(3); n > 0; --n) keyword.push_back(kHan[pick(kHan.size())]);
        break;
      case 1:  // pinyin of two or three syllables
        for (size_t n = 2 + pick(2); n > 0; --n) keyword += kSyllables[pick(std::size(kSyllables))];
        break;
      default:  // an English word with a number or a Chinese character after it
        keyword = kWords[pick(std::size(kWords))];
        if (pick(2) == 0) {
          keyword += static_cast<char16_t>(u'0' + pick(10));
          keyword += static_cast<char16_t>(u'0' + pick(10));
        } else {
          keyword += kHan[pick(kHan.size())];
        }
        break;
    }
    // The scan lower-cases keywords without folding them; refuse either form.
    std::u16string lowered = keyword;
    LowerCaseInPlace(lowered);
    std::u16string probe = ToSimplifiedChinese(lowered);
    bool occurs = false;
    for (const std::u16string& text : folded)
      occurs = occurs || text.find(probe) != text.npos || text.find(lowered) != text.npos;
    // Duplicates are judged by the lowered and folded form, so two spellings that fold alike count
    // once; the keyword itself is kept as drawn.
    if (occurs || !seen.insert(probe).second) continue;
    keywords.push_back(std::move(keyword));
  }
  return keywords;
}

// 4 gaps, 50 tails and 50 numbers make 10,000 keywords, such as "a150?d00". Both literal parts
// occur in the worst-case path, but each "d" part stands before the "a" numbers, so no keyword
// matches.
std::vector<std::u16string> WildcardWorstCaseKeywords() {
  constexpr std::u16string_view kGaps[] = {u"?", u"??", u"*", u"?*"};
  std::vector<std::u16string> keywords;
  for (const std::u16string_view gap : kGaps)
    for (int tail = 0; tail < 50; ++tail)
      for (int number = 150; number < 200; ++number) {
        std::u16string keyword = u"a" + Digits(number, 3);
        keyword += gap;
        keyword += u"d" + Digits(tail, 2);
        keywords.push_back(std::move(keyword));
      }
  return keywords;
}

std::u16string WildcardWorstCasePath(char16_t variant) {
  std::u16string path = u"/home/";
  path += variant;
  path += u"/";
  for (int tail = 0; tail < 50; ++tail) path += u"d" + Digits(tail, 2);
  path += u"/";
  constexpr size_t kUnits = 3800;
  for (int number = 150; path.size() < kUnits - 4; number = number == 199 ? 150 : number + 1)
    path += u"a" + Digits(number, 3);
  // The loop overshoots: 159 units plus 910 numbers of 4 make 3,799, cut here to 3,796 so that the
  // extension ends the path at exactly 3,800.
  path.resize(kUnits - 4, u'x');
  path += u".txt";
  return path;
}

// Only letters a to z, so the keyword holds no wildcard.
std::u16string LongKeyword(size_t units) {
  std::mt19937 random(19491001);
  std::u16string keyword(units, u'a');
  for (char16_t& unit : keyword) unit = static_cast<char16_t>(u'a' + random() % 26);
  return keyword;
}

}  // namespace quillane::bench
