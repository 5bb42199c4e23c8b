// The walk classifies on the threads it starts (std::jthread), with the stacks such threads get
// by default: on Windows the executable's stack size (the toolchain's -Wl,--stack), on Linux the
// stack limit. Several at once, over one shared model.
#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

#include "ContentTestSupport.h"

namespace quillane {
namespace {

TEST(ContentThreads, StartedThreadsScoreAsThisOne) {
  std::string error;
  const auto model = ContentModel::Load(kContentModelFile, error);
  ASSERT_TRUE(model) << error;
  RgbPicture picture;
  std::vector<float> input;
  ASSERT_TRUE(testing::FixtureInput("motorcycle-300x200.png", picture, input));
  ContentClassifier here(model);
  const ContentScores expected = here.Classify(input.data());

  std::array<ContentScores, 3> scores{};
  {
    std::vector<std::jthread> threads;
    for (ContentScores& score : scores)
      threads.emplace_back([&] {
        ContentClassifier classifier(model);
        score = classifier.Classify(input.data());
      });
  }
  for (const ContentScores& score : scores) EXPECT_EQ(score, expected);
}

}  // namespace
}  // namespace quillane
