// The tables the Windows build carries, made from ICU and OpenCC at build time, give exactly
// what those libraries give here, over every code point.
#include <gtest/gtest.h>

#include "GeneratedTextTables.h"
#include "SimplifiedChineseMap.h"
#include "UnicodeData.h"
#include "Utf16Units.h"

namespace quillane {
namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

TEST(GeneratedTextTables, LowerCaseAgreesWithIcuEverywhere) {
  for (char32_t c = 0; c <= kLastCodePoint; ++c) {
    // Surrogates are halves of UTF-16 pairs, not characters with a case, so U+D800 to U+DFFF are
    // left out here; the ignorable test below keeps them in.
    if (IsSurrogate(c)) continue;
    ASSERT_EQ(MappedOrSelf(GeneratedLowerCasePairs(), c), SimpleLowerCase(c))
        << std::hex << static_cast<uint32_t>(c);
  }
}

TEST(GeneratedTextTables, DefaultIgnorableAgreesWithIcuEverywhere) {
  for (char32_t c = 0; c <= kLastCodePoint; ++c)
    ASSERT_EQ(InRanges(GeneratedDefaultIgnorableRanges(), c), IsDefaultIgnorable(c))
        << std::hex << static_cast<uint32_t>(c);
}

TEST(GeneratedTextTables, FoldingAgreesWithOpenCCEverywhere) {
  std::u16string every;
  for (char32_t c = 0; c <= kLastCodePoint; ++c) {
    // Put in by number, U+DBFF and U+DC00 would stand side by side and read as one pair.
    if (IsSurrogate(c)) continue;
    if (c < 0x10000) {
      every.push_back(static_cast<char16_t>(c));
    } else {
      // U+10400, for example, goes in as the two units D801 DC00.
      every.push_back(LeadSurrogateOf(c));
      every.push_back(TrailSurrogateOf(c));
    }
  }
  // Copied before either map runs, since each rewrites the text it is given.
  std::u16string byLibrary = every;
  SimplifiedChineseMap::Installed().MapInPlace(byLibrary);
  const SimplifiedChineseMap generated(GeneratedSimplifiedPairs());
  generated.MapInPlace(every);
  EXPECT_EQ(generated.MappedCount(), SimplifiedChineseMap::Installed().MappedCount());
  // The loop indexes both texts by the length of one, so unequal lengths must end the test first.
  ASSERT_EQ(every.size(), byLibrary.size());
  for (size_t i = 0; i < every.size(); ++i) ASSERT_EQ(every[i], byLibrary[i]) << "at unit " << i;
}

}  // namespace
}  // namespace quillane
