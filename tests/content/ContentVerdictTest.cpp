// The decision rule, on given probabilities: no picture is needed to test it.
#include <gtest/gtest.h>

#include "ContentTexts.h"
#include "ContentVerdict.h"

namespace quillane {
namespace {

struct RuleCase {
  const char* name;
  ContentScores scores;  // Drawing, Hentai, Neutral, Porn, Sexy
  ContentStatus status;
  float threshold;
  bool hit;
  const char* note;  // of the hit's line
};

class DecisionRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(DecisionRule, HitWhenPornAndHentaiTogetherReachTheThreshold) {
  const RuleCase& c = GetParam();
  ContentVerdict verdict;
  verdict.kind = ContentKind::Picture;
  verdict.status = c.status;
  verdict.scores = c.scores;
  EXPECT_EQ(IsContentHit(verdict, c.threshold), c.hit);
  EXPECT_EQ(ContentHitNote(c.scores), c.note);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecisionRule,
    ::testing::Values(RuleCase{"Neutral",
                               {0.05f, 0.01f, 0.9f, 0.02f, 0.02f},
                               ContentStatus::Checked,
                               0.7f,
                               false,
                               " (Porn 3%)"},
                      RuleCase{"PornAlone",
                               {0.0f, 0.01f, 0.05f, 0.93f, 0.01f},
                               ContentStatus::Checked,
                               0.7f,
                               true,
                               " (Porn 94%)"},
                      // Neither class alone reaches it; together they do.
                      RuleCase{"TogetherReach",
                               {0.1f, 0.36f, 0.1f, 0.35f, 0.09f},
                               ContentStatus::Checked,
                               0.7f,
                               true,
                               " (Hentai 71%)"},
                      RuleCase{"ExactlyAtTheThreshold",
                               {0.0f, 0.25f, 0.25f, 0.25f, 0.25f},
                               ContentStatus::Checked,
                               0.5f,
                               true,
                               " (Porn 50%)"},
                      // Sexy is not explicit: a picture that is mostly Sexy is no hit.
                      RuleCase{"SexyIsNotExplicit",
                               {0.0f, 0.0f, 0.05f, 0.1f, 0.85f},
                               ContentStatus::Checked,
                               0.7f,
                               false,
                               " (Porn 10%)"},
                      // A verdict without scores never hits, whatever the threshold.
                      RuleCase{"NotDecoded",
                               {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                               ContentStatus::Undecodable,
                               0.0f,
                               false,
                               " (Porn 0%)"},
                      RuleCase{"TooSmall",
                               {0.0f, 0.5f, 0.0f, 0.5f, 0.0f},
                               ContentStatus::TooSmall,
                               0.0f,
                               false,
                               " (Porn 100%)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TopClass, IsTheMostLikelyOfAllFive) {
  EXPECT_EQ(TopClass({0.1f, 0.1f, 0.6f, 0.1f, 0.1f}), ContentClass::Neutral);
  EXPECT_EQ(TopClass({0.5f, 0.1f, 0.2f, 0.1f, 0.1f}), ContentClass::Drawing);
  EXPECT_EQ(TopClass({0.0f, 0.1f, 0.2f, 0.3f, 0.4f}), ContentClass::Sexy);
}

}  // namespace
}  // namespace quillane
