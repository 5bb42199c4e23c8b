// The review window's parts that need no window: its orders and filters, its captions, the
// report it exports and the veil over its thumbnails.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "ContentInput.h"
#include "FolderScan.h"
#include "HitReport.h"
#include "ReviewList.h"
#include "Thumbnails.h"
#include "Utf.h"

namespace quillane {
namespace {

using ::testing::ElementsAreArray;

// Gives "/a/Beta.jpg" for "a" and "Beta.jpg" where kFolderSeparator is a slash. Expected texts
// have to be built from the same constant to hold on every platform.
std::u16string Path(const std::string& folder, const std::string& name) {
  const std::string separator(1, kFolderSeparator);
  return Utf8ToUtf16(separator + folder + separator + name);
}

// A content hit whose explicit score is `porn` + `hentai`.
SessionHit Content(const std::string& folder, const std::string& name, float porn, float hentai,
                   uint64_t size, int64_t seconds) {
  ContentVerdict verdict;
  verdict.kind = ContentKind::Picture;
  verdict.status = ContentStatus::Checked;
  verdict.scores[static_cast<size_t>(ContentClass::Porn)] = porn;
  verdict.scores[static_cast<size_t>(ContentClass::Hentai)] = hentai;
  // Takes what the other two leave, so the three scores add up to 1: 0.50 and 0.10 leave 0.40.
  verdict.scores[static_cast<size_t>(ContentClass::Neutral)] = 1 - porn - hentai;
  const std::u16string text = Path(folder, name);
  // The file carries one path twice, in UTF-8 and in UTF-16. Times are kept in nanoseconds, so 40
  // seconds become 40'000'000'000.
  return {{Utf16ToUtf8(text), text}, HitReason::Content, verdict, size, seconds * 1'000'000'000};
}

// A hit by name alone: its verdict is empty, so it has no score to sort by or to write out.
SessionHit Keyword(const std::string& folder, const std::string& name, uint64_t size,
                   int64_t seconds) {
  const std::u16string text = Path(folder, name);
  return {
      {Utf16ToUtf8(text), text}, HitReason::Keyword, std::nullopt, size, seconds * 1'000'000'000};
}

// Five hits whose every order differs.
const std::vector<SessionHit> kHits = {
    Keyword("b", "zeta.txt", 300, 50),                 // 0
    Content("a", "Beta.jpg", 0.50f, 0.10f, 100, 40),   // 1: score 0.6
    Content("c", "alpha.png", 0.20f, 0.70f, 500, 10),  // 2: score 0.9
    Keyword("a", "gamma.avi", 200, 30),                // 3
    Content("b", "delta.gif", 0.75f, 0.0f, 400, 20),   // 4: score 0.75
};

// `order` holds indices into kHits, best read against the numbers beside its entries. `name`
// becomes part of the test's name, so it must be unique and hold only letters and digits.
struct OrderCase {
  const char* name;
  ReviewSort sort;
  ReviewFilter filter;
  std::vector<size_t> order;
};

class ReviewOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ReviewOrderTest, ListsTheHitsTheFilterPassesInTheSortsOrder) {
  const OrderCase& c = GetParam();
  EXPECT_THAT(ReviewOrder(kHits, c.sort, c.filter), ElementsAreArray(c.order));
}

// Score, date and size run from the largest down: the times 50, 40, 30, 20, 10 give 0, 1, 3, 4, 2.
// Names run upwards. Hits of one folder are ordered by name, so "a" gives Beta (1) before gamma
// (3), then "b" gives delta (4) before zeta (0). Changing a value in kHits means working these
// lists out again.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReviewOrderTest,
    ::testing::Values(
        // Keyword hits have no score: after the content hits, in the order found.
        OrderCase{"ScoreAll", ReviewSort::Score, ReviewFilter::All, {2, 4, 1, 0, 3}},
        // Latin letters without regard to case.
        OrderCase{"NameAll", ReviewSort::Name, ReviewFilter::All, {2, 1, 4, 3, 0}},
        OrderCase{"FolderAll", ReviewSort::Folder, ReviewFilter::All, {1, 3, 4, 0, 2}},
        OrderCase{"DateAll", ReviewSort::Date, ReviewFilter::All, {0, 1, 3, 4, 2}},
        OrderCase{"SizeAll", ReviewSort::Size, ReviewFilter::All, {2, 4, 0, 3, 1}},
        OrderCase{"ScoreKeyword", ReviewSort::Score, ReviewFilter::Keyword, {0, 3}},
        OrderCase{"NameKeyword", ReviewSort::Name, ReviewFilter::Keyword, {3, 0}},
        OrderCase{"ScoreContent", ReviewSort::Score, ReviewFilter::Content, {2, 4, 1}},
        OrderCase{"SizeContent", ReviewSort::Size, ReviewFilter::Content, {2, 4, 1}},
        OrderCase{"DateContent", ReviewSort::Date, ReviewFilter::Content, {1, 4, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReviewOrder, TiesKeepTheOrderFound) {
  const std::vector<SessionHit> hits = {Keyword("a", "x.txt", 1, 1), Keyword("b", "x.txt", 1, 1),
                                        Keyword("c", "x.txt", 1, 1)};
  // Folder is left out because the three hits differ in nothing else, so under that order they do
  // not tie.
  for (ReviewSort sort : {ReviewSort::Score, ReviewSort::Name, ReviewSort::Date, ReviewSort::Size})
    EXPECT_THAT(ReviewOrder(hits, sort, ReviewFilter::All), ElementsAreArray({0u, 1u, 2u}));
  EXPECT_TRUE(ReviewOrder({}, ReviewSort::Name, ReviewFilter::All).empty());
}

TEST(HitCaption, NamesTheFileTheReasonAndForContentTheScoreAndClass) {
  EXPECT_EQ(HitCaption(kHits[0]), u"zeta.txt\n关键词");
  // Hentai outweighs porn here, and names the class.
  EXPECT_EQ(HitCaption(kHits[2]), u"alpha.png\n内容 90% Hentai");
  EXPECT_EQ(HitCaption(kHits[4]), u"delta.gif\n内容 75% Porn");
}

struct TimeCase {
  int64_t nanoseconds;
  const char* text;
};

// Part seconds round down, not towards zero, so one nanosecond before 1970 belongs to the last
// second of 1969. The later dates try the leap year rule: 2000 and 2024 have a 29 February, but
// 2100 does not, and its 1 March is day 59 of the year counted from 0.
TEST(IsoTime, WritesUtcToTheSecond) {
  for (const TimeCase& c :
       {TimeCase{0, "1970-01-01T00:00:00Z"}, TimeCase{999'999'999, "1970-01-01T00:00:00Z"},
        TimeCase{-1, "1969-12-31T23:59:59Z"},
        TimeCase{951'782'400'000'000'000, "2000-02-29T00:00:00Z"},
        TimeCase{1'709'251'199'000'000'000, "2024-02-29T23:59:59Z"},
        TimeCase{4'107'542'400'000'000'000, "2100-03-01T00:00:00Z"}})
    EXPECT_EQ(IsoTime(c.nanoseconds), c.text) << c.nanoseconds;
}

struct FieldCase {
  const char* text;
  const char* field;
};

// Two rules that can both apply. A comma, quote, CR or LF puts the field in quotes, with inner
// quotes doubled. A leading =, +, -, @, tab or CR gets an apostrophe, which goes inside the
// quotes: =a,b becomes "'=a,b". Only the first character counts for this, so a=b stays as it is.
TEST(CsvField, QuotesWhatRfc4180AsksAndDisarmsFormulas) {
  for (const FieldCase& c :
       {FieldCase{"plain", "plain"}, FieldCase{"", ""}, FieldCase{"a,b", "\"a,b\""},
        FieldCase{"say \"hi\"", "\"say \"\"hi\"\"\""}, FieldCase{"two\nlines", "\"two\nlines\""},
        FieldCase{"cr\rx", "\"cr\rx\""}, FieldCase{"=1+1", "'=1+1"}, FieldCase{"+1", "'+1"},
        FieldCase{"-1", "'-1"}, FieldCase{"@SUM(A1)", "'@SUM(A1)"}, FieldCase{"\tx", "'\tx"},
        FieldCase{"\rx", "\"'\rx\""}, FieldCase{"=a,b", "\"'=a,b\""}, FieldCase{"a=b", "a=b"},
        FieldCase{"图片", "图片"}})
    EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

TEST(HitReportCsv, WritesAHeaderAndEveryHitWithCrLf) {
  const std::vector<SessionHit> hits = {kHits[2], kHits[0]};
  const std::string sep(1, kFolderSeparator);
  // The keyword row leaves score and class empty but keeps their commas, so that size and time
  // stay in their columns. The comma before each CR LF ends the time; the archive column after it
  // is empty.
  const std::string expected = "路径,原因,分数,类别,大小,修改时间,所在压缩包\r\n" + sep + "c" +
                               sep + "alpha.png,内容,0.9000,Hentai,500,1970-01-01T00:00:10Z,\r\n" +
                               sep + "b" + sep + "zeta.txt,关键词,,,300,1970-01-01T00:00:50Z,\r\n";
  EXPECT_EQ(HitReportCsv(hits, false), expected);
  EXPECT_EQ(HitReportCsv(hits, true), "\xEF\xBB\xBF" + expected);
  // A path a spreadsheet would run is written as text, quoted where it holds a comma.
  SessionHit odd = kHits[0];
  // Only the shown text changes, not the native path, so this also pins which of the two the
  // report writes.
  odd.file.text = u"=HYPERLINK(\"x\",1)";
  EXPECT_THAT(HitReportCsv({odd}, false),
              ::testing::HasSubstr("\r\n\"'=HYPERLINK(\"\"x\"\",1)\",关键词,"));
}

// A hit inside an archive: written by its shown path, without the size and time the session
// does not know, with the archive on disk.
TEST(HitReportCsv, NamesTheArchiveOfAHitInsideOne) {
  const std::string sep(1, kFolderSeparator);
  const std::string zip = sep + "a" + sep + "x.zip";
  SessionHit inside = kHits[0];
  const std::string entry = zip + sep + "2013" + sep + "电影.avi";
  inside.file = {entry, Utf8ToUtf16(entry)};
  // The copied hit still has size 300 and time 50; having an archive is what blanks them. The five
  // commas after the reason enclose four empty fields: score, class, size and time.
  inside.archive = ScanPath{zip, Utf8ToUtf16(zip)};
  EXPECT_EQ(HitReportCsv({inside}, false), "路径,原因,分数,类别,大小,修改时间,所在压缩包\r\n" +
                                               entry + ",关键词,,,,," + zip + "\r\n");
}

// A picture of stripes, red and blue, a few pixels wide.
TPixels Stripes(int side, int width) {
  // Three bytes to a pixel, row by row, all starting at 0; green is never set.
  TPixels picture{side, side, std::vector<uint8_t>(static_cast<size_t>(side) * side * 3)};
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      uint8_t* pixel = &picture.Rgb[(static_cast<size_t>(y) * side + x) * 3];
      const bool red = (x / width) % 2 == 0;
      pixel[0] = red ? 255 : 0;
      pixel[2] = red ? 0 : 255;
    }
  return picture;
}

TEST(Veiled, IsGreyAndLeavesNoDetailOfThePicture) {
  for (int width : {1, 4, 8}) {
    const TPixels veiled = Veiled(Stripes(kThumbnailSide, width));
    ASSERT_EQ(veiled.Width, kThumbnailSide);
    // The loop below reads three bytes at a time, so a wrong size must stop the test here.
    ASSERT_EQ(veiled.Rgb.size(), static_cast<size_t>(kThumbnailSide) * kThumbnailSide * 3);
    // Started at the opposite ends, so that the first pixel replaces both.
    uint8_t darkest = 255, lightest = 0;
    for (size_t p = 0; p < veiled.Rgb.size(); p += 3) {
      ASSERT_EQ(veiled.Rgb[p], veiled.Rgb[p + 1]) << p;
      ASSERT_EQ(veiled.Rgb[p], veiled.Rgb[p + 2]) << p;
      darkest = std::min(darkest, veiled.Rgb[p]);
      lightest = std::max(lightest, veiled.Rgb[p]);
    }
    // Stripes from a third of the grey scale apart (red and blue) to one level within a few.
    EXPECT_LE(lightest - darkest, 6) << width;
  }
}

TEST(Veiled, KeepsLightAndDarkHalves) {
  TPixels halves{64, 64, std::vector<uint8_t>(64 * 64 * 3, 0)};
  // The first 32 of 64 rows become white, and the rest stay black.
  std::fill(halves.Rgb.begin(), halves.Rgb.begin() + 32 * 64 * 3, 255);
  const TPixels veiled = Veiled(halves);
  // The first and last pixels lie in opposite corners, as far from the edge between the halves as
  // the picture allows, where the blur mixes them least.
  EXPECT_GT(veiled.Rgb[0], 200);
  EXPECT_LT(veiled.Rgb.back(), 55);
}

TEST(ThumbnailFromInput, AveragesTheInputDownToTheSide) {
  constexpr size_t kSide = kContentInputSide;
  std::vector<float> input(kContentInputValues);
  // The left half red at 1, the right half green at 0.5.
  for (size_t y = 0; y < kSide; ++y)
    for (size_t x = 0; x < kSide; ++x)
      input[(y * kSide + x) * 3 + (x < kSide / 2 ? 0 : 1)] = x < kSide / 2 ? 1.0f : 0.5f;
  const TPixels thumbnail = ThumbnailFromInput(input, 56);
  ASSERT_EQ(thumbnail.Width, 56);
  ASSERT_EQ(thumbnail.Height, 56);
  // Row 10, columns 5 and 50 of 56: both lie well away from the colour change at column 28, so
  // averaging cannot mix the halves there.
  const uint8_t* left = &thumbnail.Rgb[(10 * 56 + 5) * 3];
  const uint8_t* right = &thumbnail.Rgb[(10 * 56 + 50) * 3];
  EXPECT_EQ(std::vector<int>(left, left + 3), (std::vector<int>{255, 0, 0}));
  // 0.5 of 255 is 127.5, which must round up to 128.
  EXPECT_EQ(std::vector<int>(right, right + 3), (std::vector<int>{0, 128, 0}));
}

}  // namespace
}  // namespace quillane
