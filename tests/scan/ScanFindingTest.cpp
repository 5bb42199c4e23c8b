// The one rule every host lists a finding by: a keyword hit as such whatever the file shows,
// otherwise by the verdict and the user's decision.
#include <gtest/gtest.h>

#include "ScanFinding.h"

namespace quillane {
namespace {

struct ListingCase {
  const char* name;
  bool keywordHit;
  std::optional<ContentStatus> status;  // none: the content check did not judge the file
  float explicitScore;                  // Porn, with Neutral the rest
  bool dismissed;
  FindingListing listing;
};

class FindingRule : public ::testing::TestWithParam<ListingCase> {};

TEST_P(FindingRule, ListsEachFindingOnce) {
  const ListingCase& c = GetParam();
  ScanFinding finding{{"/a/b.jpg", u"/a/b.jpg"}, c.keywordHit, std::nullopt};
  if (c.status) {
    ContentVerdict verdict;
    verdict.kind = ContentKind::Picture;
    verdict.status = *c.status;
    verdict.scores = {0, 0, 1 - c.explicitScore, c.explicitScore, 0};
    verdict.dismissed = c.dismissed;
    finding.content = verdict;
  }
  EXPECT_EQ(ListingOf(finding, 0.7f), c.listing);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindingRule,
    ::testing::Values(
        ListingCase{"KeywordAlone", true, std::nullopt, 0, false, FindingListing::KeywordHit},
        // Listed once, as the keyword hit, whatever it shows or the user decided about it.
        ListingCase{"KeywordAndContent", true, ContentStatus::Checked, 0.9f, false,
                    FindingListing::KeywordHit},
        ListingCase{"KeywordAndDismissedContent", true, ContentStatus::Checked, 0.9f, true,
                    FindingListing::KeywordHit},
        ListingCase{"ContentHit", false, ContentStatus::Checked, 0.9f, false,
                    FindingListing::ContentHit},
        ListingCase{"Dismissed", false, ContentStatus::Checked, 0.9f, true,
                    FindingListing::ContentDismissed},
        ListingCase{"BelowTheThreshold", false, ContentStatus::Checked, 0.5f, false,
                    FindingListing::ContentChecked},
        // Scores a picture that was never judged may carry mean nothing.
        ListingCase{"NotJudged", false, ContentStatus::TooSmall, 0.9f, false,
                    FindingListing::ContentChecked}),
    [](const ::testing::TestParamInfo<ListingCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillane
