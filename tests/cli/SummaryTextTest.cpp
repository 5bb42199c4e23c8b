/*
 * Checks the text that closes a scan, comparing the whole string so that a missing, extra or
 * reordered line fails. Each table row gives the number of unlisted folders, the optional content
 * totals and the lines expected for them. The test body copies these into a ScanTotals with fixed
 * file and hit counts, and puts the constant status line in front of the row's own lines.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "SummaryText.h"

namespace quillane {
namespace {

// `skipped` files, all undecodable, unless `also` names another reason with its own count.
ContentTotals Content(uint64_t pictures, uint64_t videos, uint64_t hits, uint64_t skipped,
                      ContentStatus also = ContentStatus::Undecodable, uint64_t alsoCount = 0) {
  ContentTotals content;
  content.pictures = pictures;
  content.videos = videos;
  content.hits = hits;
  content.skipped[static_cast<size_t>(ContentStatus::Undecodable)] = skipped;
  // Added, not assigned, because `also` defaults to the slot filled just above: Content(1, 1, 1,
  // 1) adds 0 there and keeps its 1, where an assignment would reset it to 0. With NoDecoder and 3
  // after a `skipped` of 2, the two slots hold 2 and 3, and the summary reports 5 files skipped.
  content.skipped[static_cast<size_t>(also)] += alsoCount;
  return content;
}

struct SummaryCase {
  const char* name;
  // Zero leaves the folder line out altogether.
  uint64_t unreadableFolders;
  // No value means no content line at all. Totals that are all zero are a different case: they
  // still print the line, with 0 for each count.
  std::optional<ContentTotals> content;
  std::string lines;  // after the status line
};

class Summary : public ::testing::TestWithParam<SummaryCase> {};

// The English half says one thing in the singular and every other count in the plural; the
// Chinese half has no plural.
TEST_P(Summary, CountsInTheSingularForOneAndThePluralOtherwise) {
  ScanTotals totals;
  // Fixed for all rows, so the status line stays the same and a row varies only what follows it.
  totals.examined = 7;
  totals.hits = 1;
  totals.unreadableFolders = GetParam().unreadableFolders;
  totals.content = GetParam().content;
  EXPECT_EQ(SummaryText(totals), "共扫描:7个文件 发现1个黄毒文件\n" + GetParam().lines);
}

// When both lines are present, the folder line comes before the content line, as FoldersAndContent
// shows. The colon and the list of reasons appear only when something was skipped; otherwise the
// text ends at "0 files skipped".
INSTANTIATE_TEST_SUITE_P(
    Counts, Summary,
    ::testing::Values(
        SummaryCase{"NothingMore", 0, std::nullopt, ""},
        SummaryCase{"OneFolderNotListed", 1, std::nullopt,
                    "另有1个文件夹无法读取 (1 folder could not be listed)\n"},
        SummaryCase{"TwoFoldersNotListed", 2, std::nullopt,
                    "另有2个文件夹无法读取 (2 folders could not be listed)\n"},
        SummaryCase{"NothingChecked", 0, Content(0, 0, 0, 0),
                    "识别图片0张 视频0个 发现可疑内容0个 无法识别0个 (checked: 0 pictures, "
                    "0 videos; 0 content hits; 0 files skipped)\n"},
        SummaryCase{"OneOfEach", 0, Content(1, 1, 1, 1),
                    "识别图片1张 视频1个 发现可疑内容1个 无法识别1个 (checked: 1 picture, "
                    "1 video; 1 content hit; 1 file skipped: 1 undecodable)\n"},
        SummaryCase{"TwoOfEach", 0, Content(2, 2, 2, 2),
                    "识别图片2张 视频2个 发现可疑内容2个 无法识别2个 (checked: 2 pictures, "
                    "2 videos; 2 content hits; 2 files skipped: 2 undecodable)\n"},
        // Each noun goes with its own count.
        SummaryCase{"OneAndOthers", 0, Content(1, 0, 2, 1),
                    "识别图片1张 视频0个 发现可疑内容2个 无法识别1个 (checked: 1 picture, "
                    "0 videos; 2 content hits; 1 file skipped: 1 undecodable)\n"},
        SummaryCase{"OthersAndOne", 0, Content(3, 1, 1, 0),
                    "识别图片3张 视频1个 发现可疑内容1个 无法识别0个 (checked: 3 pictures, "
                    "1 video; 1 content hit; 0 files skipped)\n"},
        SummaryCase{"FoldersAndContent", 1, Content(2, 0, 0, 1),
                    "另有1个文件夹无法读取 (1 folder could not be listed)\n"
                    "识别图片2张 视频0个 发现可疑内容0个 无法识别1个 (checked: 2 pictures, "
                    "0 videos; 0 content hits; 1 file skipped: 1 undecodable)\n"},
        // Only the reasons that are not zero are named, in a fixed order.
        SummaryCase{"SeveralReasons", 0, Content(1, 0, 0, 2, ContentStatus::NoDecoder, 3),
                    "识别图片1张 视频0个 发现可疑内容0个 无法识别5个 (checked: 1 picture, "
                    "0 videos; 0 content hits; 5 files skipped: 2 undecodable, "
                    "3 no_decoder)\n"},
        SummaryCase{"TooSmallBeforeTimedOut", 0, Content(0, 0, 0, 0, ContentStatus::TimedOut, 1),
                    "识别图片0张 视频0个 发现可疑内容0个 无法识别1个 (checked: 0 pictures, "
                    "0 videos; 0 content hits; 1 file skipped: 1 timed_out)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillane
