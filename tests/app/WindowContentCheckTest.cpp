#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Clipboard.h"
#include "ExecutablePath.h"
#include "FileProbe.h"
#include "ResultsStore.h"
#include "WindowScanFixture.h"

namespace quillane {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::StartsWith;

std::string FixtureBytes(const std::string& name) {
  std::ifstream file(std::string(kContentFixtures) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The box under 停止 and what a scan does with it ticked. The tree holds an ordinary picture
// renamed report.doc, which the masks pass over, and one named cat.jpg, a keyword hit.
class WindowContentCheck : public WindowScan {
 protected:
  // With the results store at `storePath`, or the build's default one for the tests.
  void Start(float threshold, const std::string& storePath = DefaultResultsStorePath()) {
    ContentCheckSettings settings{kContentModelFile, kContentMidModelFile, threshold,
                                  DecoderSettings{kDecoderPath}};
    settings.storePath = storePath;
    StartProgram("/nonexistent/keywords.dll", std::move(settings));
    const std::string cat = FixtureBytes("cat-224x224.png");
    ASSERT_FALSE(cat.empty());
    tree_.File("docs/report.doc", cat);
    tree_.File("pets/cat.jpg", cat);
    tree_.File("docs/notes.txt");
    Keywords({u"cat"});
    Choose(tree_.root());
  }
  void SetUp() override {}
  static std::u16string ContentHit(const std::string& path) { return Text("发现可疑内容:" + path); }
  TempTree tree_;
};

TEST_F(WindowContentCheck, TheBoxStartsUncheckedAndEnabledWithTheModelAtHand) {
  Start(kDefaultContentThreshold);
  EXPECT_EQ(Form1->CheckBox_Content->Caption(), u"识别图片内容");
  EXPECT_FALSE(Form1->CheckBox_Content->Checked());
  EXPECT_TRUE(Form1->CheckBox_Content->Enabled());
  // Its tooltip says what it looks for, that it is slow and that it can be wrong.
  const std::u16string hint = Form1->CheckBox_Content->Hint();
  for (const char16_t* part : {u"图片", u"视频", u"慢", u"认错"})
    EXPECT_NE(hint.find(part), std::u16string::npos) << Utf16ToUtf8(part);
  EXPECT_EQ(Form1->CheckBox_Content->Parent(), Form1->GroupBox1);
}

// Each of the two models is needed: the box names the first that is missing.
struct MissingModelCase {
  const char* name;
  const char* small;
  const char* mid;
  const char16_t* hint;
};

class WithoutAModel : public WindowContentCheck,
                      public ::testing::WithParamInterface<MissingModelCase> {};

TEST_P(WithoutAModel, TheBoxIsDisabledAndSaysWhich) {
  const MissingModelCase& c = GetParam();
  StartProgram("/nonexistent/keywords.dll", {c.small, c.mid});
  EXPECT_FALSE(Form1->CheckBox_Content->Enabled());
  EXPECT_FALSE(Form1->CheckBox_Content->Checked());
  EXPECT_EQ(Form1->CheckBox_Content->Hint(), c.hint);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WithoutAModel,
    ::testing::Values(
        MissingModelCase{"Small", "/nonexistent/content-model/model.json", kContentMidModelFile,
                         u"找不到识别模型: /nonexistent/content-model/model.json"},
        MissingModelCase{"Mid", kContentModelFile, "/nonexistent/content-model/mid/model.json",
                         u"找不到识别模型: /nonexistent/content-model/mid/model.json"},
        MissingModelCase{"Both", "/nonexistent/content-model/model.json",
                         "/nonexistent/content-model/mid/model.json",
                         u"找不到识别模型: /nonexistent/content-model/model.json"}),
    [](const auto& info) { return std::string(info.param.name); });

// The program's own place for the model, named in the tooltip when the model is not there (as
// beside this test), is written with the system's separator only, as its folder's path is.
TEST_F(WindowContentCheck, TheModelsOwnPlaceIsNamedWithTheSystemsSeparator) {
  ContentCheckSettings own;
  ASSERT_FALSE(own.modelPath.empty());
  if (ProbeFile(own.modelPath).regularFile) GTEST_SKIP() << "a model lies beside the test";
  StartProgram("/nonexistent/keywords.dll", own);
  const std::string hint = Utf16ToUtf8(Form1->CheckBox_Content->Hint());
  const std::string folder = ExecutableFolder();
  EXPECT_EQ(hint,
            "找不到识别模型: " + folder + kSeparator + "content-model" + kSeparator + "model.json");
  const char other = kSeparator == "/" ? '\\' : '/';
  EXPECT_EQ(hint.find(other), std::string::npos) << hint;
}

// A click by the user ticks the box and a second clears it.
TEST_F(WindowContentCheck, AClickTicksTheBox) {
  Start(kDefaultContentThreshold);
  Form1->Show();
  int clicks = 0;
  Form1->CheckBox_Content->OnClick = [&clicks] { ++clicks; };
  Form1->CheckBox_Content->MouseClick();
  EXPECT_TRUE(Form1->CheckBox_Content->Checked());
  Form1->CheckBox_Content->MouseClick();
  EXPECT_FALSE(Form1->CheckBox_Content->Checked());
  EXPECT_EQ(clicks, 2);
}

// The renamed picture is listed only with the box ticked and a threshold its score reaches;
// the keyword hit stays one keyword line either way.
struct ScanCase {
  const char* name;
  bool checked;
  float threshold;
  bool contentHit;
};

class WindowContentScan : public WindowContentCheck,
                          public ::testing::WithParamInterface<ScanCase> {};

TEST_P(WindowContentScan, ListsTheRenamedPictureOnlyFromItsScoreOn) {
  const ScanCase& c = GetParam();
  Start(c.threshold);
  Form1->CheckBox_Content->SetChecked(c.checked);
  Form1->Button_StatScan->Click();
  const std::vector<std::u16string> lines = MemoLines();
  const std::u16string keywordHit = Hit(tree_.Path("pets/cat.jpg"));
  if (!c.contentHit) {
    EXPECT_THAT(lines, ElementsAre(keywordHit));
  } else {
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines, ::testing::Contains(keywordHit));
    const std::string content = Utf16ToUtf8(lines[0] == keywordHit ? lines[1] : lines[0]);
    EXPECT_THAT(content, StartsWith(Utf16ToUtf8(ContentHit(tree_.Path("docs/report.doc"))) + " ("));
    EXPECT_THAT(content, EndsWith("%)"));
  }
  // The status bar counts the memo's lines, content hits with them.
  EXPECT_EQ(Form1->StatusBar1->PanelText(0),
            Status(ScannedFileCount, static_cast<int>(lines.size())));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowContentScan,
    ::testing::Values(ScanCase{"Unchecked", false, 0, false},
                      ScanCase{"DefaultThreshold", true, kDefaultContentThreshold, false},
                      ScanCase{"ThresholdZero", true, 0, true}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

// A content hit is a hit line like the others: the menu copies its path.
TEST_F(WindowContentCheck, AContentHitsPathCanBeCopied) {
  Start(0);
  tree_.File("pets/cat.jpg");  // no longer a picture: the content hit is the only line
  Keywords({});
  Form1->CheckBox_Content->SetChecked(true);
  Form1->Button_StatScan->Click();
  ASSERT_EQ(Form1->mmo1->LineCount(), 1);
  SetClipboardText(u"before");
  Form1->mmo1->ChooseFromContextMenu(0, u"复制路径");
  EXPECT_EQ(ClipboardText(), Text(tree_.Path("docs/report.doc")));
}

// 停止 takes effect before the next picture: a click while the first hit is shown leaves it
// the only one.
TEST_F(WindowContentCheck, StopEndsTheScanBeforeTheNextPicture) {
  Start(0);
  const std::string cat = FixtureBytes("cat-224x224.png");
  for (int i = 0; i < 5; ++i) tree_.File("docs/copy" + std::to_string(i) + ".doc", cat);
  Keywords({});
  Form1->CheckBox_Content->SetChecked(true);
  WhenServed([] {
    if (Form1->mmo1->LineCount() == 0) return false;
    Form1->Button_StopScan->Click();
    return true;
  });
  Form1->Button_StatScan->Click();
  EXPECT_EQ(Form1->mmo1->LineCount(), 1);
}

// The window reads the decisions of quillane-scan --dismiss from the store while its box is
// ticked, and touches no store while it is not.
TEST_F(WindowContentCheck, ContentDismissedInTheStoreIsNotListed) {
  TempTree data;
  const std::string storePath = data.Path("results.sqlite");
  {
    std::string problem;
    const auto store = ResultsStore::Open(storePath, problem);
    ASSERT_TRUE(store) << problem;
    const ReadableFile cat(std::string(kContentFixtures) + "/cat-224x224.png");
    const std::optional<Sha256Digest> content = Sha256OfFile(cat);
    ASSERT_TRUE(content);
    ASSERT_TRUE(store->AddDecision({*content, "cat-224x224.png", 0}, problem)) << problem;
  }
  Start(0, storePath);
  tree_.File("docs/coffee.doc", FixtureBytes("coffee-150x100.png"));
  Form1->CheckBox_Content->SetChecked(true);
  Form1->Button_StatScan->Click();
  const std::vector<std::u16string> lines = MemoLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines, ::testing::Contains(Hit(tree_.Path("pets/cat.jpg"))));
  EXPECT_THAT(Utf16ToUtf8(lines[0] + lines[1]),
              ::testing::HasSubstr(Utf16ToUtf8(ContentHit(tree_.Path("docs/coffee.doc")))));
  EXPECT_THAT(Utf16ToUtf8(lines[0] + lines[1]), ::testing::Not(::testing::HasSubstr("report.doc")));
}

TEST_F(WindowContentCheck, AnUntickedBoxUsesNoStore) {
  TempTree data;
  const std::string storePath = data.Path("quillane/results.sqlite");
  Start(0, storePath);
  Form1->Button_StatScan->Click();
  EXPECT_THAT(MemoLines(), ElementsAre(Hit(tree_.Path("pets/cat.jpg"))));
  EXPECT_FALSE(std::filesystem::exists(data.Path("quillane")));
  Form1->CheckBox_Content->SetChecked(true);
  Form1->Button_StatScan->Click();
  EXPECT_TRUE(std::filesystem::exists(storePath));
}

}  // namespace
}  // namespace quillane
