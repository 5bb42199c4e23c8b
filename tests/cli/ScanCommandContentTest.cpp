// quillane-scan --content on trees of ordinary pictures: what is checked, how hits and
// verdicts are written, the same output with any number of threads, and a model that cannot
// be loaded.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "AnimationEncoding.h"
#include "FixturePaths.h"
#include "HeifEncoding.h"
#include "PictureDecoding.h"
#include "ScanProcess.h"
#include "ScanRecords.h"
#include "TempTree.h"
#include "VideoEncoding.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string Fixture(const char* name) { return ReadFile(fs::path(kContentFixtures) / name); }

// A tree under "scan/" with a keyword list that only "secret" names meet; the program runs in
// the tree's root, so the paths it prints are relative.
class ContentScan : public ::testing::Test {
 protected:
  ContentScan() { tree_.File("keywords.list", "secret\n"); }

  ProcessResult Scan(std::vector<std::string> options, const char* jobs = "1") const {
    std::vector<std::string> args{"--no-progress", "--jobs",        jobs,
                                  "--keywords",    "keywords.list", "--content"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("scan");
    return RunScan(args, tree_.root());
  }

  TempTree tree_;
};

TEST_F(ContentScan, ChecksPicturesByTheirBytesAndSkipsWhatCannotBeDecoded) {
  const std::string cat = Fixture("cat-224x224.png");
  tree_.File("scan/report.doc", cat);  // a renamed picture: what the check is for
  tree_.File("scan/notes.txt", "just text\n");
  tree_.File("scan/empty.jpg", "");
  tree_.File("scan/cut.png", cat.substr(0, cat.size() / 3));

  const ProcessResult json = Scan({"--json", "--content-all"});
  EXPECT_EQ(json.exitCode, 0) << json.err;
  const std::vector<nlohmann::json> lines = JsonLines(json.out);
  const auto checked = Records(lines, "checked");
  ASSERT_EQ(checked.size(), 3u) << json.out;
  const nlohmann::json& report = checked.at("scan/report.doc");
  EXPECT_EQ(report["kind"], "picture");
  EXPECT_EQ(report["status"], "checked");
  EXPECT_LT(report["score"].get<double>(), 0.1);
  double sum = 0;
  for (const auto& [name, probability] : report["classes"].items())
    sum += probability.get<double>();
  EXPECT_NEAR(sum, 1.0, 1e-4);
  EXPECT_EQ(checked.at("scan/empty.jpg")["status"], "undecodable");
  EXPECT_EQ(checked.at("scan/cut.png")["status"], "undecodable");
  EXPECT_TRUE(Records(lines, "hit").empty());
  const nlohmann::json& content = lines.back()["content"];
  EXPECT_EQ(content["pictures_checked"], 1);
  EXPECT_EQ(content["skipped"], 2);
  EXPECT_EQ(content["hits"], 0);

  const ProcessResult plain = Scan({});
  EXPECT_EQ(plain.exitCode, 0);
  EXPECT_EQ(plain.out, "");
  EXPECT_NE(plain.err.find("识别图片1张 视频0个 发现可疑内容0个 无法识别2个"), std::string::npos)
      << plain.err;
}

// HEIC and AVIF copies of an ordinary photograph are told by their brands, decoded in the
// sandboxed worker, and judged as their lossless source is: at quality 90 every class within
// 0.05 of the source's, from the small network.
TEST_F(ContentScan, ChecksHeicAndAvifAsTheirSource) {
  using quillane::test::HeifCodec;
  const std::string png = Fixture("motorcycle-300x200.png");
  quillane::RgbPicture source;
  ASSERT_EQ(
      quillane::DecodePicture({reinterpret_cast<const uint8_t*>(png.data()), png.size()}, source),
      quillane::DecodeOutcome::Decoded);
  tree_.File("scan/source.png", png);
  std::vector<std::string> copies;
  for (const auto& [codec, name] : {std::pair{HeifCodec::Hevc, "scan/photo.heic"},
                                    std::pair{HeifCodec::Av1, "scan/photo.bin"}}) {
    if (!quillane::test::CanEncodeHeif(codec)) continue;
    const std::vector<uint8_t> bytes = quillane::test::EncodeHeif(source, codec);
    tree_.File(name, std::string(bytes.begin(), bytes.end()));
    copies.push_back(name);
  }
  ASSERT_FALSE(copies.empty()) << "this libheif has no encoder";

  // One network for all: with both, a copy and its source could fall on either side of the
  // screen and be judged by different networks.
  const ProcessResult result = Scan({"--json", "--content-all", "--content-network", "small"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const auto checked = Records(JsonLines(result.out), "checked");
  const nlohmann::json& expected = checked.at("scan/source.png")["classes"];
  for (const std::string& copy : copies) {
    const nlohmann::json& record = checked.at(copy);
    EXPECT_EQ(record["kind"], "picture") << copy;
    ASSERT_EQ(record["status"], "checked") << copy;
    for (const auto& [name, probability] : expected.items())
      EXPECT_NEAR(record["classes"][name].get<double>(), probability.get<double>(), 0.05)
          << copy << " " << name;
  }
}

// Videos are told by their bytes too, and judged by their frames.
TEST_F(ContentScan, ChecksVideosWhateverTheirNames) {
  tree_.Folder("scan");
  quillane::test::WriteTestVideo(tree_.Path("scan/lecture.txt"), "avi", 160, 120, 5);
  quillane::test::WriteTestVideo(tree_.Path("scan/clip.bin"), "matroska", 160, 120, 5);
  quillane::test::WriteTestVideo(tree_.Path("scan/tiny.mp4"), "mp4", 48, 32, 2);

  const ProcessResult result = Scan({"--json", "--content-all"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::vector<nlohmann::json> lines = JsonLines(result.out);
  const auto checked = Records(lines, "checked");
  ASSERT_EQ(checked.size(), 3u) << result.out;
  for (const char* video : {"scan/lecture.txt", "scan/clip.bin"}) {
    EXPECT_EQ(checked.at(video)["kind"], "video") << video;
    EXPECT_EQ(checked.at(video)["status"], "checked") << video;
  }
  EXPECT_EQ(checked.at("scan/tiny.mp4")["status"], "too_small");
  EXPECT_EQ(lines.back()["content"]["videos_checked"], 2);
  EXPECT_EQ(lines.back()["content"]["skipped"], 1);
}

// Every checked picture reaches a threshold of 0: the hit's line and record, with no
// explicit picture anywhere.
TEST_F(ContentScan, AHitIsListedWithItsClassAndScore) {
  tree_.File("scan/a/holiday.bin", Fixture("coffee-150x100.png"));

  const ProcessResult plain = Scan({"--content-threshold", "0"});
  EXPECT_EQ(plain.exitCode, 1) << plain.err;
  const std::string prefix = "发现可疑内容:scan/a/holiday.bin (";
  ASSERT_TRUE(plain.out.starts_with(prefix)) << plain.out;
  const std::string note = plain.out.substr(prefix.size());
  EXPECT_TRUE(note.starts_with("Porn ") || note.starts_with("Hentai ")) << note;
  EXPECT_TRUE(note.ends_with("%)\n")) << note;

  const std::vector<nlohmann::json> lines =
      JsonLines(Scan({"--json", "--content-threshold", "0"}).out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["type"], "hit");
  EXPECT_EQ(lines[0]["reason"], "content");
  EXPECT_EQ(lines[0]["path"], "scan/a/holiday.bin");
  EXPECT_EQ(lines[0]["classes"].size(), 5u);
  EXPECT_EQ(lines[1]["content"]["hits"], 1);
}

// The three choices of networks on the ordinary pictures, at a threshold among their
// small-network scores, which makes it the screen: "small" reports the small network's scores
// alone, in records as they were before the midsized network came (no "network"), "mid" the
// midsized one's alone, and "both" the small one's for the pictures under the screen and, for
// those that reach it, the midsized one's, with the small one's under "screen".
TEST_F(ContentScan, EachChoiceOfNetworksReportsTheScoresThatDecide) {
  const char* fixtures[] = {"cat-224x224.png",           "coffee-150x100.png",
                            "gravel-96x128.png",         "motorcycle-300x200.png",
                            "rocket-90x160.png",         "grub-emerald-256x144.png",
                            "grub-homeworld-240x180.png"};
  for (const char* fixture : fixtures) tree_.File(std::string("scan/") + fixture, Fixture(fixture));
  const std::string threshold = "0.01";
  auto records = [&](const char* networks) {
    const ProcessResult result = Scan({"--json", "--content-all", "--content-threshold", threshold,
                                       "--content-network", networks});
    EXPECT_NE(result.exitCode, 2) << result.err;
    const std::vector<nlohmann::json> lines = JsonLines(result.out);
    std::map<std::string, nlohmann::json> all = Records(lines, "hit");
    all.merge(Records(lines, "checked"));
    return all;
  };
  const auto small = records("small");
  const auto mid = records("mid");
  const auto both = records("both");
  ASSERT_EQ(small.size(), std::size(fixtures));
  ASSERT_EQ(mid.size(), std::size(fixtures));
  ASSERT_EQ(both.size(), std::size(fixtures));
  size_t screened = 0;
  for (const auto& [path, alone] : small) {
    EXPECT_FALSE(alone.contains("network")) << path;
    EXPECT_FALSE(alone.contains("screen")) << path;
    const nlohmann::json& midAlone = mid.at(path);
    EXPECT_EQ(midAlone["network"], "mid") << path;
    EXPECT_FALSE(midAlone.contains("screen")) << path;
    EXPECT_NE(midAlone["classes"], alone["classes"]) << path;
    const nlohmann::json& record = both.at(path);
    // A hit exactly where the scores that decide reach the threshold.
    EXPECT_EQ(record["type"],
              record["score"].get<double>() >= std::stod(threshold) ? "hit" : "checked")
        << path;
    if (alone["score"].get<double>() >= std::stod(threshold)) {
      ++screened;
      EXPECT_EQ(record["network"], "mid") << path;
      EXPECT_EQ(record["classes"], midAlone["classes"]) << path;
      EXPECT_EQ(record["screen"], alone["classes"]) << path;
    } else {
      nlohmann::json named = alone;
      named["network"] = "small";
      EXPECT_EQ(record, named) << path;
    }
  }
  // Both sides of the screen are tried.
  EXPECT_GT(screened, 0u);
  EXPECT_LT(screened, small.size());
}

// Ten frames of their own colours, each shown for `delay` hundredths of a second.
std::string TenFrameGif(int delay) {
  std::vector<quillane::test::GifFrame> frames;
  for (uint8_t k = 0; k < 10; ++k)
    frames.emplace_back(quillane::test::Filled(96, 96, {uint8_t(25 * k), 120, 60}), delay);
  const std::vector<uint8_t> gif = quillane::test::EncodeAnimatedGif(96, 96, frames);
  return {gif.begin(), gif.end()};
}

// An animation's hit says which of its frames scored: by time where it times its frames, by
// number where it does not. Of ten frames of half a second, the five judged are the 2nd, 4th,
// ... 10th, from 0.5 s on.
TEST_F(ContentScan, AnAnimationsHitNamesItsFrame) {
  tree_.File("scan/timed.gif", TenFrameGif(50));
  tree_.File("scan/untimed.gif", TenFrameGif(0));

  const auto json = Records(JsonLines(Scan({"--json", "--content-threshold", "0"}).out), "hit");
  ASSERT_EQ(json.size(), 2u);
  const std::string plain = Scan({"--content-threshold", "0"}).out;
  const std::regex timedLine("发现可疑内容:scan/timed.gif \\((Porn|Hentai) \\d+%, 00:0(\\d)\\)\n");
  const std::regex untimedLine(
      "发现可疑内容:scan/untimed.gif \\((Porn|Hentai) \\d+%, 第(\\d+)帧\\)\n");
  std::smatch timed;
  std::smatch untimed;
  ASSERT_TRUE(std::regex_search(plain, timed, timedLine)) << plain;
  ASSERT_TRUE(std::regex_search(plain, untimed, untimedLine)) << plain;

  const nlohmann::json& timedHit = json.at("scan/timed.gif");
  const int timedIndex = timedHit["frame_index"].get<int>();
  EXPECT_EQ(timedIndex % 2, 1) << timedIndex;
  EXPECT_DOUBLE_EQ(timedHit["frame_seconds"].get<double>(), timedIndex * 0.5);
  EXPECT_EQ(std::stoi(timed[2]), timedIndex / 2);

  const nlohmann::json& untimedHit = json.at("scan/untimed.gif");
  EXPECT_FALSE(untimedHit.contains("frame_seconds"));
  const int untimedIndex = untimedHit["frame_index"].get<int>();
  EXPECT_EQ(untimedIndex % 2, 1) << untimedIndex;
  EXPECT_EQ(std::stoi(untimed[2]), untimedIndex + 1);
}

TEST_F(ContentScan, AKeywordHitIsListedOnceWithItsContentScore) {
  tree_.File("scan/secret.jpg", Fixture("cat-224x224.png"));

  const ProcessResult plain = Scan({"--content-threshold", "0"});
  EXPECT_EQ(plain.exitCode, 1);
  EXPECT_EQ(plain.out, "发现可疑文件:scan/secret.jpg\n");

  const std::vector<nlohmann::json> lines =
      JsonLines(Scan({"--json", "--content-all", "--content-threshold", "0"}).out);
  ASSERT_EQ(lines.size(), 2u) << lines.size();
  EXPECT_EQ(lines[0]["reason"], "keyword");
  EXPECT_EQ(lines[0]["keyword"], "secret");
  EXPECT_EQ(lines[0]["content"]["status"], "checked");
  EXPECT_EQ(lines[1]["hits"], 1);
  EXPECT_EQ(lines[1]["content"]["pictures_checked"], 1);
  EXPECT_EQ(lines[1]["content"]["hits"], 0);
}

TEST_F(ContentScan, SameOutputWithAnyNumberOfThreads) {
  const char* fixtures[] = {"cat-224x224.png",           "coffee-150x100.png",
                            "gravel-96x128.png",         "motorcycle-300x200.png",
                            "rocket-90x160.png",         "grub-emerald-256x144.png",
                            "grub-homeworld-240x180.png"};
  int n = 0;
  for (const char* folder : {"a", "a/b", "c", "c/d/e", "f"})
    for (const char* fixture : fixtures) {
      const std::string picture = Fixture(fixture);
      tree_.File(std::string("scan/") + folder + "/file" + std::to_string(n) + ".dat", picture);
      if (++n % 5 == 0)
        tree_.File("scan/" + std::string(folder) + "/secret" + std::to_string(n) + ".png", picture);
    }
  // Among the pictures' scores: some reach the screen and go to the midsized network, of which
  // some are hits and some not.
  const ProcessResult one = Scan({"--json", "--content-all", "--content-threshold", "0.01"}, "1");
  ASSERT_EQ(one.exitCode, 1) << one.err;
  ASSERT_NE(one.out.find("\"network\":\"mid\""), std::string::npos);
  for (const char* jobs : {"2", "4"}) {
    const ProcessResult many =
        Scan({"--json", "--content-all", "--content-threshold", "0.01"}, jobs);
    EXPECT_EQ(many.out, one.out) << "--jobs " << jobs;
  }
}

// Output is written in blocks, so the stop comes after a while, not after the first hit: far
// fewer pictures than are there get checked.
TEST_F(ContentScan, AStopEndsTheScanWithinAPictureAndKeepsTheSummary) {
  tree_.File("scan/p0.dat", Fixture("motorcycle-300x200.png"));
  constexpr int kPictures = 3000;
  for (int i = 1; i < kPictures; ++i)
    fs::create_hard_link(tree_.Path("scan/p0.dat"),
                         tree_.Path("scan/p" + std::to_string(i) + ".dat"));
  // Without the results store: the links share one inode, so it would judge the first few
  // and take the rest from its cache, and the scan would end before the stop.
  ScanProcess scan({"--no-progress", "--jobs", "2", "--keywords", "keywords.list", "--content",
                    "--content-all", "--no-store", "--json", "scan"},
                   tree_.root());
  // Once the first verdict is out the scan is under way, however slowly it started (under a
  // sanitizer, on a busy machine), and its stop signals are set.
  scan.WaitForOutput();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  scan.Signal(SIGINT);
  const ProcessResult result = scan.Finish();
  EXPECT_EQ(result.exitCode, 128 + SIGINT);
  const nlohmann::json summary = JsonLines(result.out).back();
  EXPECT_EQ(summary["interrupted"], true);
  EXPECT_LT(summary["content"]["pictures_checked"].get<int>(), kPictures);
  EXPECT_NE(result.err.find("识别图片"), std::string::npos) << result.err;
}

// A picture whose path is longer than the system takes in one piece, or whose folder is first
// reached through more links in a row than one path look-up follows (40 on Linux): the check
// opens it from its folder as the walk does, and judges it as the same picture near the top.
struct FarCase {
  const char* name;
  // Puts `picture` far down the tree under scan/ and returns the path the scan prints.
  std::string (*place)(const TempTree& tree, const std::string& picture);
};

class ContentScanFarDown : public ::testing::TestWithParam<std::tuple<FarCase, const char*>> {};

TEST_P(ContentScanFarDown, IsCheckedAsNearTheTop) {
  const auto& [c, jobs] = GetParam();
  TempTree tree;
  tree.File("keywords.list", "secret\n");
  const std::string picture = Fixture("cat-224x224.png");
  tree.File("scan/near.dat", picture);
  const std::string far = c.place(tree, picture);

  const ProcessResult result =
      RunScan({"--no-progress", "--jobs", jobs, "--keywords", "keywords.list", "--content",
               "--content-all", "--json", "scan"},
              tree.root());
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const auto checked = Records(JsonLines(result.out), "checked");
  ASSERT_TRUE(checked.contains(far)) << result.out.substr(0, 2000);
  EXPECT_EQ(checked.at(far)["status"], "checked");
  EXPECT_EQ(checked.at(far)["classes"], checked.at("scan/near.dat")["classes"]);
}

std::string FarAlongAPath(const TempTree& tree, const std::string& picture) {
  const std::string name(200, 'd');
  constexpr int kLevels = 25;
  const std::string path = tree.DeepFile("scan", name, kLevels, "far.dat", picture);
  if (path.size() <= 4096) throw std::logic_error("the path is not long enough");
  return path.substr(tree.root().size() + 1);
}

// The folder holding the picture is outside scan/: the chain is the only way to it.
std::string FarAlongLinks(const TempTree& tree, const std::string& picture) {
  constexpr int kLinks = 42;
  tree.File("outside/far.dat", picture);
  for (int i = 1; i < kLinks; ++i) {
    const std::string next = i + 1 < kLinks ? "side/c" + std::to_string(i + 1) : "outside";
    tree.Link(tree.Path(next), "side/c" + std::to_string(i) + "/n");
  }
  tree.Link(tree.Path("side/c1"), "scan/s");
  std::string path = "scan/s";
  for (int i = 1; i < kLinks; ++i) path += "/n";
  return path + "/far.dat";
}

INSTANTIATE_TEST_SUITE_P(Cases, ContentScanFarDown,
                         ::testing::Combine(::testing::Values(FarCase{"LongPath", FarAlongAPath},
                                                              FarCase{"LinkChain", FarAlongLinks}),
                                            ::testing::Values("1", "2")),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_Jobs" +
                                  std::get<1>(info.param);
                         });

struct ModelCase {
  const char* name;
  bool mid;                       // the midsized model broken, the small one otherwise
  std::vector<std::string> keep;  // the model's files copied, the others left out
  const char* cut;                // a weights shard kept
  size_t cutBytes;                // in part: its first bytes
  std::string expected;           // in the error
};

class BrokenModel : public ::testing::TestWithParam<ModelCase> {};

// With both networks, the default, each model is loaded and either can be at fault.
TEST_P(BrokenModel, IsAnErrorNamingTheFile) {
  const ModelCase& c = GetParam();
  TempTree tree;
  tree.Folder("scan");
  tree.File("keywords.list", "secret\n");
  const fs::path model = fs::path(c.mid ? kContentMidModelFile : kContentModelFile).parent_path();
  for (const std::string& name : c.keep) {
    std::string bytes = ReadFile(model / name);
    if (name == c.cut) bytes.resize(c.cutBytes);
    tree.File("model/" + name, bytes);
  }
  const ProcessResult result = RunScan(
      {"--keywords", "keywords.list", "--content",
       c.mid ? "--content-mid-model" : "--content-model", tree.Path("model/model.json"), "scan"},
      tree.root());
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("cannot load the content model: "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(c.expected), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenModel,
    ::testing::Values(ModelCase{"Missing", false, {}, "", 0, "model/model.json"},
                      ModelCase{"NoWeights", false, {"model.json"}, "", 0, "group1-shard1of1"},
                      ModelCase{"TruncatedWeights",
                                false,
                                {"model.json", "group1-shard1of1"},
                                "group1-shard1of1",
                                100000,
                                "group1-shard1of1"},
                      ModelCase{"MidMissing", true, {}, "", 0, "model/model.json"},
                      ModelCase{"MidNoSecondShard",
                                true,
                                {"model.json", "group1-shard1of2"},
                                "",
                                0,
                                "group1-shard2of2"},
                      ModelCase{"MidTruncatedWeights",
                                true,
                                {"model.json", "group1-shard1of2", "group1-shard2of2"},
                                "group1-shard2of2",
                                1000,
                                "group1-shard2of2"}),
    [](const auto& info) { return std::string(info.param.name); });

struct OptionCase {
  const char* name;
  std::vector<std::string> args;  // before the folder
  int exitCode;
  std::string error;  // in stderr, empty for none
};

class ContentOptions : public ::testing::TestWithParam<OptionCase> {};

// --content-network takes one of its words, and loads only the models it names: a model that
// is not needed may be missing. The options about the content check need --content.
TEST_P(ContentOptions, AreCheckedAndLoadOnlyTheModelsNamed) {
  const OptionCase& c = GetParam();
  TempTree tree;
  tree.Folder("scan");
  tree.File("keywords.list", "secret\n");
  std::vector<std::string> args{"--no-progress", "--keywords", "keywords.list"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.push_back("scan");
  const ProcessResult result = RunScan(args, tree.root());
  EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
  if (c.error.empty())
    EXPECT_EQ(result.err.find("quillane-scan: "), std::string::npos) << result.err;
  else
    EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
}

const std::string kUsage = "Try 'quillane-scan --help'";
const std::string kNotLoaded = "cannot load the content model: /nonexistent/model.json";

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentOptions,
    ::testing::Values(
        OptionCase{"Small",
                   {"--content", "--content-network", "small", "--content-mid-model",
                    "/nonexistent/model.json"},
                   0,
                   ""},
        OptionCase{
            "Mid",
            {"--content", "--content-network", "mid", "--content-model", "/nonexistent/model.json"},
            0,
            ""},
        OptionCase{"Both", {"--content", "--content-network", "both"}, 0, ""},
        OptionCase{"SmallNeedsTheSmallModel",
                   {"--content", "--content-network", "small", "--content-model",
                    "/nonexistent/model.json"},
                   2,
                   kNotLoaded},
        OptionCase{"MidNeedsTheMidModel",
                   {"--content", "--content-network", "mid", "--content-mid-model",
                    "/nonexistent/model.json"},
                   2,
                   kNotLoaded},
        OptionCase{"BothNeedTheSmallModel",
                   {"--content", "--content-network", "both", "--content-model",
                    "/nonexistent/model.json"},
                   2,
                   kNotLoaded},
        OptionCase{"BothByDefaultNeedTheMidModel",
                   {"--content", "--content-mid-model", "/nonexistent/model.json"},
                   2,
                   kNotLoaded},
        OptionCase{"AnotherWord",
                   {"--content", "--content-network", "large"},
                   2,
                   "--content-network: not small, mid or both: 'large'"},
        OptionCase{"WordInCapitals", {"--content", "--content-network", "Both"}, 2, kUsage},
        OptionCase{"NoWord", {"--content", "--content-network"}, 2, kUsage},
        OptionCase{"NetworkWithoutContent", {"--content-network", "small"}, 2, kUsage},
        OptionCase{
            "MidModelWithoutContent", {"--content-mid-model", kContentMidModelFile}, 2, kUsage},
        OptionCase{"AllWithoutJson", {"--content", "--content-all"}, 2, kUsage},
        OptionCase{"ThresholdWithoutContent", {"--content-threshold", "0.5"}, 2, kUsage},
        OptionCase{"ThresholdOutOfRange", {"--content", "--content-threshold", "1.5"}, 2, kUsage}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
