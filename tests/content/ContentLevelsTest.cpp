// The kernels built for x86-64-v2 and for x86-64-v3 give the same scores.

#include <gtest/gtest.h>

#include "ContentTestSupport.h"

namespace quillane {
namespace {

TEST(ContentLevels, V2AndV3GiveTheSameScores) {
  if (!ProcessorRuns(ContentCpuLevel::V3)) GTEST_SKIP() << "this processor has no AVX2 and FMA";
  std::string error;
  const auto v2 = ContentModel::Load(kContentModelFile, ContentCpuLevel::V2, error);
  const auto v3 = ContentModel::Load(kContentModelFile, ContentCpuLevel::V3, error);
  ASSERT_TRUE(v2 && v3) << error;
  ASSERT_EQ(v2->level(), ContentCpuLevel::V2);
  ASSERT_EQ(v3->level(), ContentCpuLevel::V3);
  ContentClassifier onV2(v2), onV3(v3);
  for (const char* file : {"cat-224x224.png", "rocket-90x160.png", "grub-homeworld-240x180.png"}) {
    SCOPED_TRACE(file);
    RgbPicture picture;
    std::vector<float> input;
    ASSERT_TRUE(testing::FixtureInput(file, picture, input));
    const ContentScores a = onV2.Classify(input.data());
    const ContentScores b = onV3.Classify(input.data());
    for (size_t c = 0; c < kContentClassCount; ++c) EXPECT_NEAR(a[c], b[c], 1e-5);
  }
}

// Without QUILLANE_CPU_LEVEL the best level the processor runs is taken (under
// qemu-x86_64 -cpu Nehalem, v2).
TEST(ContentLevels, ChosenLevelIsTheBestTheProcessorRuns) {
  ContentCpuLevel level;
  std::string error;
  ASSERT_TRUE(ChooseContentCpuLevel(level, error)) << error;
  EXPECT_TRUE(ProcessorRuns(level));
  if (std::getenv("QUILLANE_CPU_LEVEL") == nullptr) {
    EXPECT_EQ(level,
              ProcessorRuns(ContentCpuLevel::V3) ? ContentCpuLevel::V3 : ContentCpuLevel::V2);
  }
}

}  // namespace
}  // namespace quillane
