// The network against nsfwjs itself: the scores TensorFlow.js gave each fixture picture
// (reference.json, recorded by reference/record.js), from the same PNG files decoded here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "ContentTestSupport.h"
#include "TurnedPictures.h"

namespace quillane {
namespace {

constexpr double kTolerance = 1e-5;

nlohmann::json Reference() {
  const std::vector<uint8_t> text =
      testing::FileBytes(std::string(kContentFixtures) + "/reference.json");
  return nlohmann::json::parse(text.begin(), text.end());
}

// Each model, at every level this processor runs, gives nsfwjs's scores: the small model's under
// "scores", the midsized one's under "scoresMid".
TEST(ContentFidelity, ScoresMatchNsfwjs) {
  const nlohmann::json reference = Reference();
  ASSERT_FALSE(reference["pictures"].empty());
  const struct {
    const char* modelFile;
    const char* key;
  } models[] = {{kContentModelFile, "scores"}, {kContentMidModelFile, "scoresMid"}};
  for (const auto& [modelFile, key] : models)
    for (const ContentCpuLevel level : {ContentCpuLevel::V2, ContentCpuLevel::V3}) {
      if (!ProcessorRuns(level)) continue;
      std::string error;
      const auto model = ContentModel::Load(modelFile, level, error);
      ASSERT_TRUE(model) << error;
      ContentClassifier classifier(model);
      double largestError = 0;
      for (const nlohmann::json& entry : reference["pictures"]) {
        const std::string file = entry["file"].get<std::string>();
        SCOPED_TRACE(file + " at " + std::string(ContentCpuLevelName(level)) + ", " + key);
        ASSERT_TRUE(entry.contains(key));
        RgbPicture picture;
        std::vector<float> input;
        ASSERT_TRUE(testing::FixtureInput(file, picture, input));
        EXPECT_EQ(picture.width, entry["width"].get<uint32_t>());
        EXPECT_EQ(picture.height, entry["height"].get<uint32_t>());
        const ContentScores scores = classifier.Classify(input.data());
        for (size_t c = 0; c < kContentClassCount; ++c) {
          const double expected = entry[key][c].get<double>();
          EXPECT_NEAR(scores[c], expected, kTolerance) << kContentClassNames[c];
          largestError = std::max(largestError, std::abs(scores[c] - expected));
        }
      }
      std::printf("largest difference from nsfwjs's %s at %s: %.3g\n", key,
                  std::string(ContentCpuLevelName(level)).c_str(), largestError);
    }
}

// A picture stored turned, with the orientation that shows it upright, scores as the upright
// picture does: the input is resized as stored and turned after, which changes only rounding.
TEST(ContentFidelity, APictureStoredTurnedScoresAsUpright) {
  std::string error;
  const auto model = ContentModel::Load(kContentModelFile, error);
  ASSERT_TRUE(model) << error;
  ContentClassifier classifier(model);
  for (const char* file : {"motorcycle-300x200.png", "rocket-90x160.png"}) {
    RgbPicture upright;
    std::vector<float> input;
    ASSERT_TRUE(testing::FixtureInput(file, upright, input));
    const ContentScores expected = classifier.Classify(input.data());
    for (const testing::Turn& turn : testing::kTurns) {
      PrepareContentInput(testing::StoredFor(upright, turn), input);
      const ContentScores scores = classifier.Classify(input.data());
      for (size_t c = 0; c < kContentClassCount; ++c)
        EXPECT_NEAR(scores[c], expected[c], 2e-3)
            << file << ", orientation " << static_cast<int>(turn.orientation) << ", "
            << kContentClassNames[c];
    }
  }
}

// The classifier's buffers carry nothing from one picture to the next.
TEST(ContentFidelity, ClassifyingAgainGivesTheSameScores) {
  std::string error;
  const auto model = ContentModel::Load(kContentModelFile, error);
  ASSERT_TRUE(model) << error;
  ContentClassifier classifier(model);
  RgbPicture picture;
  std::vector<float> first, second;
  ASSERT_TRUE(testing::FixtureInput("coffee-150x100.png", picture, first));
  ASSERT_TRUE(testing::FixtureInput("grub-emerald-256x144.png", picture, second));
  const ContentScores once = classifier.Classify(first.data());
  classifier.Classify(second.data());
  EXPECT_EQ(classifier.Classify(first.data()), once);
}

}  // namespace
}  // namespace quillane
