// How a scan with the content check gets its models: loaded at once where the store has not seen
// them, so that a broken model stops the scan before it starts; loaded for the first picture
// the store holds no verdict for where it has, and then only if the files are still the ones
// the store's verdicts were made by.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ContentCheckSetUp.h"
#include "FixturePaths.h"
#include "TempTree.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;

class ContentCheckSetUpTest : public ::testing::Test {
 protected:
  // The small model's files copied where a test may change them.
  void SetUp() override {
    for (const char* name : {"model.json", "group1-shard1of1"})
      fs::copy_file(fs::path(kContentModelFile).parent_path() / name, tree_.Path(name));
    choice_.networks = ContentNetworks::Small;
    choice_.smallModelPath = tree_.Path("model.json");
  }

  std::shared_ptr<ResultsStore> OpenStore() {
    std::string problem;
    std::shared_ptr<ResultsStore> store = ResultsStore::Open(tree_.Path("results.sqlite"), problem);
    EXPECT_TRUE(store) << problem;
    return store;
  }

  // Overwrites one byte of the weights: a model of the same shape that the store never saw.
  void ChangeWeights() {
    std::fstream weights(tree_.Path("group1-shard1of1"),
                         std::ios::in | std::ios::out | std::ios::binary);
    weights.seekp(1000);
    weights.put('\x7f');
  }

  TempTree tree_;
  ContentModelChoice choice_;
};

TEST_F(ContentCheckSetUpTest, ModelsTheStoreHasNotSeenLoadAtOnceAndAreRemembered) {
  std::shared_ptr<ResultsStore> store = OpenStore();
  std::string error;
  std::optional<ContentCheckSetUp> setUp = SetUpContentCheck(choice_, store, error);
  ASSERT_TRUE(setUp) << error;
  ASSERT_TRUE(setUp->results);
  // Loaded already: files changed now are not what runs.
  ChangeWeights();
  EXPECT_EQ(setUp->models.Loaded().size(), 1u);

  // A second scan with the same files finds them known, and loads them only when asked.
  fs::copy_file(fs::path(kContentModelFile).parent_path() / "group1-shard1of1",
                tree_.Path("group1-shard1of1"), fs::copy_options::overwrite_existing);
  std::optional<ContentCheckSetUp> again = SetUpContentCheck(choice_, store, error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->models.Loaded().size(), 1u);
}

TEST_F(ContentCheckSetUpTest, KnownModelsChangedBeforeTheyLoadAreNotRun) {
  std::shared_ptr<ResultsStore> store = OpenStore();
  std::string error;
  ASSERT_TRUE(SetUpContentCheck(choice_, store, error)) << error;
  std::optional<ContentCheckSetUp> setUp = SetUpContentCheck(choice_, store, error);
  ASSERT_TRUE(setUp) << error;
  // The store's verdicts are those of the files as hashed; other weights must not be taken for
  // them. The checker then counts its pictures as not judged.
  ChangeWeights();
  EXPECT_TRUE(setUp->models.Loaded().empty());
}

TEST_F(ContentCheckSetUpTest, ABrokenModelIsRefusedBeforeAnyScanWithOrWithoutAStore) {
  std::ofstream(tree_.Path("group1-shard1of1"), std::ios::binary | std::ios::trunc) << "short";
  for (const bool withStore : {false, true}) {
    std::string error;
    EXPECT_FALSE(SetUpContentCheck(choice_, withStore ? OpenStore() : nullptr, error));
    EXPECT_NE(error.find("group1-shard1of1"), std::string::npos) << error;
  }
  // Refused, so not remembered: mended files are loaded at once too.
  fs::remove(tree_.Path("model.json"));
  std::string error;
  EXPECT_FALSE(SetUpContentCheck(choice_, OpenStore(), error));
  EXPECT_NE(error.find("model.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace quillane
