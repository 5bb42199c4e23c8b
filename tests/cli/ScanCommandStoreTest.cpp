// quillane-scan with its results store: decisions that keep content from being listed under
// any name, the cache that makes a rescan give the same output without classifying again, and
// stores that cannot be used, are shared or are killed mid-scan.
#include <gmock/gmock.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "FixturePaths.h"
#include "ResultsStore.h"
#include "ScanProcess.h"
#include "ScanRecords.h"
#include "TempTree.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string Fixture(const char* name) { return ReadBytes(fs::path(kContentFixtures) / name); }

// sha256sum's word on a file: a second opinion on the digest the program keeps.
std::string Sha256Sum(const std::string& path) {
  FILE* pipe = ::popen(("sha256sum '" + path + "'").c_str(), "r");
  char digest[65] = {};
  const size_t got = std::fread(digest, 1, 64, pipe);
  ::pclose(pipe);
  return std::string(digest, got);
}

// A tree of ordinary pictures under "scan/", scanned from its root with a store of its own and
// a threshold of 0, so that every picture is a content hit until dismissed. "secret" names are
// keyword hits where the masks select them (.jpg, not .png).
class StoreScan : public ::testing::Test {
 protected:
  StoreScan() {
    tree_.File("keywords.list", "secret\n");
    tree_.File("scan/cat.png", Fixture("cat-224x224.png"));
    tree_.File("scan/coffee.png", Fixture("coffee-150x100.png"));
  }

  std::vector<std::string> ScanArgs(std::vector<std::string> options) const {
    std::vector<std::string> args{
        "--no-progress",       "--jobs", "1", "--keywords", "keywords.list", "--content",
        "--content-threshold", "0"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("scan");
    return args;
  }
  ProcessResult Scan(std::vector<std::string> options = {"--store", "store.sqlite"}) const {
    return RunScan(ScanArgs(std::move(options)), tree_.root());
  }
  ProcessResult Decide(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--store", "store.sqlite"});
    return RunScan(args, tree_.root());
  }

  TempTree tree_;
};

MATCHER_P(Lists, path, "") {
  return arg.find("发现可疑内容:" + std::string(path) + " (") != std::string::npos;
}

TEST_F(StoreScan, ADismissedPictureIsNotListedUnderAnyNameButAKeywordHitStays) {
  ProcessResult decided = Decide({"--dismiss", "scan/cat.png"});
  ASSERT_EQ(decided.exitCode, 0) << decided.err;

  ProcessResult scan = Scan();
  EXPECT_EQ(scan.exitCode, 1) << scan.err;
  EXPECT_THAT(scan.out, Not(Lists("scan/cat.png")));
  EXPECT_THAT(scan.out, Lists("scan/coffee.png"));
  EXPECT_THAT(scan.err, HasSubstr("; 1 content hit, dismissed 1;"));

  // The same bytes under another name and folder; and under a name with a keyword in it.
  tree_.File("scan/2013/holiday.jpg", Fixture("cat-224x224.png"));
  tree_.File("scan/secret.jpg", Fixture("cat-224x224.png"));
  scan = Scan({"--store", "store.sqlite", "--json", "--content-all"});
  EXPECT_EQ(scan.exitCode, 1) << scan.err;
  const std::vector<nlohmann::json> lines = JsonLines(scan.out);
  const auto hits = Records(lines, "hit");
  EXPECT_EQ(hits.size(), 2u) << scan.out;
  EXPECT_EQ(hits.at("scan/coffee.png")["reason"], "content");
  EXPECT_EQ(hits.at("scan/secret.jpg")["reason"], "keyword");
  const auto dismissed = Records(lines, "dismissed");
  EXPECT_EQ(dismissed.size(), 2u) << scan.out;
  EXPECT_TRUE(dismissed.count("scan/cat.png"));
  EXPECT_TRUE(dismissed.count("scan/2013/holiday.jpg"));
  EXPECT_EQ(lines.back()["content"]["dismissed"], 2);
  EXPECT_EQ(lines.back()["content"]["hits"], 1);

  // Taken back, the picture is a hit again, under both names.
  decided = Decide({"--forget", "scan/2013/holiday.jpg"});
  ASSERT_EQ(decided.exitCode, 0) << decided.err;
  scan = Scan();
  EXPECT_THAT(scan.out, Lists("scan/cat.png"));
  EXPECT_THAT(scan.out, Lists("scan/2013/holiday.jpg"));
  EXPECT_THAT(scan.err, Not(HasSubstr("dismissed")));
}

TEST_F(StoreScan, ListsDecisionsWithDateDigestAndPath) {
  ASSERT_EQ(Decide({"--dismiss", "scan/cat.png", "scan/coffee.png"}).exitCode, 0);
  ASSERT_EQ(Decide({"--forget", "scan/coffee.png"}).exitCode, 0);
  const ProcessResult listed = Decide({"--list-decisions"});
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  const std::regex line(R"(^(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)\t([0-9a-f]{64})\t(.*)\n$)");
  std::smatch parts;
  ASSERT_TRUE(std::regex_match(listed.out, parts, line)) << listed.out;
  EXPECT_EQ(parts[2], Sha256Sum(tree_.Path("scan/cat.png")));
  EXPECT_EQ(parts[3], "scan/cat.png");
}

// Decisions need a file to hash, and a store that can be used; each failure is named.
struct DecisionErrorCase {
  const char* name;
  std::vector<std::string> args;
  const char* said;
};

class DecisionError : public StoreScan, public ::testing::WithParamInterface<DecisionErrorCase> {};

TEST_P(DecisionError, FailsWithExitCode2) {
  tree_.File("not-a-store", "plain text, not a database\n");
  const ProcessResult result = RunScan(GetParam().args, tree_.root());
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_THAT(result.err, HasSubstr(GetParam().said));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecisionError,
    ::testing::Values(
        DecisionErrorCase{"MissingFile",
                          {"--store", "s.sqlite", "--dismiss", "scan/none.png"},
                          "scan/none.png: cannot be opened"},
        DecisionErrorCase{
            "Folder", {"--store", "s.sqlite", "--dismiss", "scan"}, "scan: not a regular file"},
        DecisionErrorCase{"NoDecisionToForget",
                          {"--store", "s.sqlite", "--forget", "scan/cat.png"},
                          "no decision on this content"},
        DecisionErrorCase{"StoreNotADatabase",
                          {"--store", "not-a-store", "--list-decisions"},
                          "not a results store"},
        DecisionErrorCase{"WithAFolder", {"--list-decisions", "scan"}, "no FOLDER goes with them"},
        DecisionErrorCase{"NoFolderToScan", {"--content"}, "FOLDER is required"}),
    [](const ::testing::TestParamInfo<DecisionErrorCase>& info) {
      return std::string(info.param.name);
    });

// Runs SQL on the store, as a test's way to see what a scan takes from it; the first column of
// the rows it gives, one a line.
std::string ExecuteOnStore(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  std::string rows;
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(
                db, sql,
                [](void* out, int, char** values, char**) {
                  *static_cast<std::string*>(out) += std::string(values[0] ? values[0] : "") + '\n';
                  return 0;
                },
                &rows, &error),
            SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
  return rows;
}

TEST_F(StoreScan, ARescanWritesTheSameBytesFromTheCache) {
  tree_.File("scan/motorcycle.png", Fixture("motorcycle-300x200.png"));
  tree_.File("scan/secret-rocket.png", Fixture("rocket-90x160.png"));
  const std::vector<std::string> options{"--store", "store.sqlite", "--json", "--content-all"};
  const ProcessResult first = Scan(options);
  ASSERT_EQ(first.exitCode, 1) << first.err;
  const ProcessResult second = Scan(options);
  EXPECT_EQ(second.out, first.out);
  EXPECT_EQ(second.err, first.err);

  // What the rescan reports comes from the store: a verdict changed there shows, until the
  // file itself changes.
  ExecuteOnStore(tree_.Path("store.sqlite"),
                 "UPDATE content_cache SET status = 1, scores = NULL, screen = NULL");
  const ProcessResult cached = Scan(options);
  EXPECT_EQ(Records(JsonLines(cached.out), "checked").at("scan/cat.png")["status"], "too_small")
      << cached.out;
  fs::last_write_time(tree_.Path("scan/cat.png"),
                      fs::last_write_time(tree_.Path("scan/cat.png")) + std::chrono::seconds(1));
  const ProcessResult anew = Scan(options);
  EXPECT_EQ(Records(JsonLines(anew.out), "hit").at("scan/cat.png")["status"], "checked")
      << anew.out;
}

// A scan without a store, and one whose store cannot be used, write what a scan always wrote
// and leave no store behind, nor change the one they were given.
TEST_F(StoreScan, WithoutAUsableStoreTheOutputIsTheSame) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const std::string saved = xdg ? xdg : "";
  ::setenv("XDG_DATA_HOME", tree_.Path("data").c_str(), 1);
  const ProcessResult withStore = Scan({"--json", "--content-all"});
  ASSERT_TRUE(fs::exists(tree_.Path("data/quillane/results.sqlite")));
  fs::remove_all(tree_.Path("data"));

  const ProcessResult noStore = Scan({"--no-store", "--json", "--content-all"});
  EXPECT_EQ(noStore.out, withStore.out);
  EXPECT_EQ(noStore.err, withStore.err);
  const ProcessResult noContent =
      RunScan({"--no-progress", "--keywords", "keywords.list", "scan"}, tree_.root());
  EXPECT_EQ(noContent.exitCode, 0) << noContent.err;
  EXPECT_FALSE(fs::exists(tree_.Path("data")));
  ::setenv("XDG_DATA_HOME", saved.c_str(), 1);

  tree_.File("broken.sqlite", std::string(2048, '\x01'));
  const ProcessResult broken = Scan({"--store", "broken.sqlite", "--json", "--content-all"});
  EXPECT_EQ(broken.out, noStore.out);
  EXPECT_EQ(broken.exitCode, noStore.exitCode);
  EXPECT_EQ(broken.err,
            "quillane-scan: warning: broken.sqlite: not a results store (file is not "
            "a database); the scan goes on without a results store\n" +
                noStore.err);
  EXPECT_EQ(ReadBytes(tree_.Path("broken.sqlite")), std::string(2048, '\x01'));
}

// Two scans at once, as a window's and a terminal's, share the store without a warning.
TEST_F(StoreScan, TwoScansShareTheStore) {
  for (int i = 0; i < 6; ++i)
    tree_.File("scan/more/copy" + std::to_string(i) + ".png", Fixture("gravel-96x128.png"));
  ASSERT_EQ(Decide({"--dismiss", "scan/cat.png"}).exitCode, 0);
  ScanProcess first(ScanArgs({"--store", "store.sqlite"}), tree_.root());
  ScanProcess second(ScanArgs({"--store", "store.sqlite"}), tree_.root());
  const ProcessResult one = first.Finish();
  const ProcessResult two = second.Finish();
  EXPECT_EQ(one.exitCode, 1) << one.err;
  EXPECT_EQ(two.exitCode, 1) << two.err;
  EXPECT_EQ(one.out, two.out);
  EXPECT_THAT(one.err + two.err, Not(HasSubstr("warning")));
  EXPECT_THAT(one.err, HasSubstr("dismissed 1"));
}

// A scan killed mid-way leaves a store that opens, with every earlier decision, and no row a
// later scan cannot read.
TEST_F(StoreScan, AScanKilledMidWayLosesNoDecision) {
  const std::string cat = Fixture("cat-224x224.png");
  for (int i = 0; i < 300; ++i)
    tree_.File("scan/many/" + std::to_string(i) + ".png",
               Fixture("coffee-150x100.png") + std::string(static_cast<size_t>(i), '\0'));
  ASSERT_EQ(Decide({"--dismiss", "scan/cat.png", "scan/many/7.png"}).exitCode, 0);
  {
    ScanProcess scan(ScanArgs({"--store", "store.sqlite"}), tree_.root());
    scan.WaitForOutput();
    scan.Signal(SIGKILL);
    EXPECT_EQ(scan.Finish().exitCode, 128 + SIGKILL);
  }
  std::string problem;
  auto store = quillane::ResultsStore::Open(tree_.Path("store.sqlite"), problem);
  ASSERT_TRUE(store) << problem;
  EXPECT_EQ(store->Decisions().size(), 2u);
  store.reset();
  EXPECT_EQ(ExecuteOnStore(tree_.Path("store.sqlite"), "PRAGMA integrity_check"), "ok\n");
  const ProcessResult after = Scan();
  EXPECT_EQ(after.exitCode, 1) << after.err;
  EXPECT_THAT(after.err, HasSubstr("dismissed 2"));
  EXPECT_THAT(after.err, Not(HasSubstr("warning")));
}

}  // namespace
