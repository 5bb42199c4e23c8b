// The decision rule and the choice of the network that decides, on given probabilities: no
// picture is needed to test them.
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

// Scores whose explicit score (Porn + Hentai) is `explicitScore`, the rest Neutral.
ContentScores Explicit(float explicitScore) {
  return {0.0f, explicitScore / 2, 1.0f - explicitScore, explicitScore / 2, 0.0f};
}

struct NetworksCase {
  const char* name;
  ContentNetworks networks;
  float screenLevel;
  float small;  // the explicit score each network gives
  float mid;
  bool asksSmall;  // which networks are asked
  bool asksMid;
  ContentNetwork decides;
};

class NetworksRule : public ::testing::TestWithParam<NetworksCase> {};

TEST_P(NetworksRule, AsksWhatTheChoiceNeedsAndTheDecidingNetworksScoresCount) {
  const NetworksCase& c = GetParam();
  int smallAsked = 0;
  int midAsked = 0;
  const ContentDecision decision = DecideContent(
      c.networks, c.screenLevel,
      [&] {
        ++smallAsked;
        return Explicit(c.small);
      },
      [&] {
        ++midAsked;
        return Explicit(c.mid);
      });
  EXPECT_EQ(smallAsked, c.asksSmall ? 1 : 0);
  EXPECT_EQ(midAsked, c.asksMid ? 1 : 0);
  EXPECT_EQ(decision.network, c.decides);
  EXPECT_EQ(decision.scores, Explicit(c.decides == ContentNetwork::Mid ? c.mid : c.small));
  // The small network's scores are kept beside the midsized one's only where both ran.
  if (c.asksSmall && c.asksMid) {
    ASSERT_TRUE(decision.screen.has_value());
    EXPECT_EQ(*decision.screen, Explicit(c.small));
  } else {
    EXPECT_FALSE(decision.screen.has_value());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, NetworksRule,
                         ::testing::Values(
                             // The small network alone decides whatever it says.
                             NetworksCase{"SmallHigh", ContentNetworks::Small, 0.3f, 0.95f, 0.05f,
                                          true, false, ContentNetwork::Small},
                             NetworksCase{"SmallLow", ContentNetworks::Small, 0.3f, 0.05f, 0.95f,
                                          true, false, ContentNetwork::Small},
                             NetworksCase{"MidAlone", ContentNetworks::Mid, 0.3f, 0.95f, 0.05f,
                                          false, true, ContentNetwork::Mid},
                             NetworksCase{"MidAloneLow", ContentNetworks::Mid, 0.3f, 0.0f, 0.2f,
                                          false, true, ContentNetwork::Mid},
                             // Both: under the screen the small network's word is final, from it on
                             // the midsized one's, either way.
                             NetworksCase{"BothUnderTheScreen", ContentNetworks::Both, 0.3f, 0.29f,
                                          0.95f, true, false, ContentNetwork::Small},
                             NetworksCase{"BothAtTheScreen", ContentNetworks::Both, 0.3f, 0.3f,
                                          0.1f, true, true, ContentNetwork::Mid},
                             NetworksCase{"BothMidClears", ContentNetworks::Both, 0.3f, 0.95f,
                                          0.05f, true, true, ContentNetwork::Mid},
                             NetworksCase{"BothMidConfirms", ContentNetworks::Both, 0.3f, 0.8f,
                                          0.9f, true, true, ContentNetwork::Mid},
                             // A threshold under the screen lowers it: a picture from the threshold
                             // on is seen by the midsized network.
                             NetworksCase{"BothLoweredScreen", ContentNetworks::Both, 0.1f, 0.15f,
                                          0.02f, true, true, ContentNetwork::Mid},
                             NetworksCase{"BothScreenAtZero", ContentNetworks::Both, 0.0f, 0.0f,
                                          0.4f, true, true, ContentNetwork::Mid}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenLevel, IsNeverAboveTheThreshold) {
  EXPECT_EQ(kContentScreenLevel, 0.3f);
  for (const auto& [threshold, level] :
       {std::pair{0.7f, kContentScreenLevel}, std::pair{1.0f, kContentScreenLevel},
        std::pair{0.3f, kContentScreenLevel}, std::pair{0.25f, 0.25f}, std::pair{0.01f, 0.01f},
        std::pair{0.0f, 0.0f}})
    EXPECT_EQ(ContentScreenLevel(threshold), level) << threshold;
}

TEST(TopClass, IsTheMostLikelyOfAllFive) {
  EXPECT_EQ(TopClass({0.1f, 0.1f, 0.6f, 0.1f, 0.1f}), ContentClass::Neutral);
  EXPECT_EQ(TopClass({0.5f, 0.1f, 0.2f, 0.1f, 0.1f}), ContentClass::Drawing);
  EXPECT_EQ(TopClass({0.0f, 0.1f, 0.2f, 0.3f, 0.4f}), ContentClass::Sexy);
}

}  // namespace
}  // namespace quillane
