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
  EXPECT_EQ(ContentHitNote(verdict), c.note);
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

struct PositionCase {
  const char* name;
  FramePosition position;
  const char* note;
};

class HitNote : public ::testing::TestWithParam<PositionCase> {};

// A video's or an animation's hit says where its frame was, as a player counts: whole seconds,
// hours only past the first, a frame's number from 1 where the file gives no time.
TEST_P(HitNote, SaysWhereTheFrameWas) {
  ContentVerdict verdict;
  verdict.kind = ContentKind::Video;
  verdict.status = ContentStatus::Checked;
  verdict.scores = {0.0f, 0.0f, 0.07f, 0.93f, 0.0f};
  verdict.frame = GetParam().position;
  EXPECT_EQ(ContentHitNote(verdict), GetParam().note);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, HitNote,
    ::testing::Values(
        PositionCase{"Start", {0.0, std::nullopt}, " (Porn 93%, 00:00)"},
        PositionCase{"MinutesAndSeconds", {192.96, std::nullopt}, " (Porn 93%, 03:12)"},
        PositionCase{"JustUnderAnHour", {3599.5, std::nullopt}, " (Porn 93%, 59:59)"},
        PositionCase{"PastAnHour", {3723.0, std::nullopt}, " (Porn 93%, 1:02:03)"},
        PositionCase{"ManyHours", {36000.0 * 3, std::nullopt}, " (Porn 93%, 30:00:00)"},
        // An animation with times gives its time; one without, its frame.
        PositionCase{"TimedAnimation", {1.5, 3u}, " (Porn 93%, 00:01)"},
        PositionCase{"UntimedAnimation", {std::nullopt, 3u}, " (Porn 93%, 第4帧)"},
        PositionCase{"Nowhere", {std::nullopt, std::nullopt}, " (Porn 93%)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TopClass, IsTheMostLikelyOfAllFive) {
  EXPECT_EQ(TopClass({0.1f, 0.1f, 0.6f, 0.1f, 0.1f}), ContentClass::Neutral);
  EXPECT_EQ(TopClass({0.5f, 0.1f, 0.2f, 0.1f, 0.1f}), ContentClass::Drawing);
  EXPECT_EQ(TopClass({0.0f, 0.1f, 0.2f, 0.3f, 0.4f}), ContentClass::Sexy);
}

}  // namespace
}  // namespace quillane
