// The results store on its own: the cache keyed by the file and the models, the decisions, and
// what it does with files it must not change, with two programs at once and with a full disk.
#include <gmock/gmock.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ResultsStore.h"
#include "TempTree.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quillane {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A file that can't be opened reads as empty, so a caller that compares contents must rule out the
// empty string first.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Records a failure with the store's own reason and still returns, with null when opening failed:
// GoogleTest's fatal assertions can't be used in a function that returns a value.
std::unique_ptr<ResultsStore> OpenOrFail(const std::string& path) {
  std::string problem;
  std::unique_ptr<ResultsStore> store = ResultsStore::Open(path, problem);
  EXPECT_TRUE(store) << problem;
  return store;
}

// Digests made here differ only in byte 0, so the same `first` stands for the same content. A test
// that needs more than 256 of them fills further bytes itself.
Sha256Digest DigestOf(uint8_t first) {
  Sha256Digest digest{};
  digest[0] = first;
  digest[31] = 0x5a;
  return digest;
}

// A verdict with every field set that a store keeps: the midsized network's scores, the small
// one's that screened, and a frame's time; none of them round numbers.
ContentVerdict FullVerdict() {
  ContentVerdict verdict;
  verdict.kind = ContentKind::Video;
  verdict.status = ContentStatus::Checked;
  verdict.scores = {0.1f, 0.2000001f, 0.3f, 0.35f, 0.0499999f};
  verdict.network = ContentNetwork::Mid;
  verdict.screen = ContentScores{0.01f, 0.31f, 0.5f, 0.17f, 0.01f};
  // One third has no exact decimal form, so a time kept as rounded text would fail the exact
  // comparison in ExpectSameVerdict.
  verdict.frame = FramePosition{1.0 / 3.0, std::nullopt};
  return verdict;
}

void ExpectSameVerdict(const ContentVerdict& got, const ContentVerdict& want) {
  EXPECT_EQ(got.kind, want.kind);
  EXPECT_EQ(got.status, want.status);
  EXPECT_EQ(got.scores, want.scores);  // bit for bit: the verdict is rebuilt exactly
  EXPECT_EQ(got.network, want.network);
  EXPECT_EQ(got.screen, want.screen);
  // Fatal, because the checks below read want.frame as soon as got.frame is set.
  ASSERT_EQ(got.frame.has_value(), want.frame.has_value());
  if (got.frame) {
    EXPECT_EQ(got.frame->seconds, want.frame->seconds);
    EXPECT_EQ(got.frame->index, want.frame->index);
  }
  // Expected false whatever `want` holds: dismissals are kept as decisions by content and asked
  // for through IsDismissed.
  EXPECT_FALSE(got.dismissed);
}

class Store : public ::testing::Test {
 protected:
  // The fixture does not make the folders above the file. OpenOrFail leaves that to the store,
  // while a test that writes the file by other means has to make them first.
  std::string StorePath() const { return tree_.Path("data/quillane/results.sqlite"); }
  TempTree tree_;
};

// The time is in nanoseconds and too large for a double, which near this value moves in steps of
// 256. Kept as one, it would not tell apart the stamps of the ModifiedOneNanosecondLater case.
const FileStamp kStamp{11, 22, 33, 1'700'000'000'123'456'789};
const ContentCacheKey kKey{"models-a", kContentPreprocessingVersion, kDefaultContentFrames};

// Each verdict comes back as it went in, whatever it holds.
TEST_F(Store, KeepsEveryKindOfVerdictExactly) {
  ContentVerdict animation = FullVerdict();
  animation.kind = ContentKind::Picture;
  // An index without a time, the reverse of FullVerdict, so that each half of a position is tested
  // both set and unset.
  animation.frame = FramePosition{std::nullopt, 3};
  animation.screen.reset();
  animation.network = ContentNetwork::Small;
  ContentVerdict tooSmall;
  tooSmall.kind = ContentKind::Picture;
  tooSmall.status = ContentStatus::TooSmall;
  const std::vector<ContentVerdict> verdicts{FullVerdict(), animation, tooSmall};

  auto store = OpenOrFail(StorePath());
  for (size_t i = 0; i < verdicts.size(); ++i) {
    FileStamp stamp = kStamp;
    // Gives each verdict a key of its own. With one stamp for all, the two of kind Picture would
    // share a key.
    stamp.inode += i;
    store->Remember(kKey, stamp, verdicts[i]);
  }
  store.reset();  // written on closing
  store = OpenOrFail(StorePath());
  for (size_t i = 0; i < verdicts.size(); ++i) {
    SCOPED_TRACE(i);
    FileStamp stamp = kStamp;
    stamp.inode += i;
    const auto got = store->Recall(kKey, stamp, verdicts[i].kind);
    ASSERT_TRUE(got);
    ExpectSameVerdict(*got, verdicts[i]);
  }
}

// A verdict is taken only when the file and the models are all as they were.
struct CacheCase {
  const char* name;
  // A plain function pointer, so the lambdas below can't capture anything; they edit the copies
  // they are handed.
  void (*change)(FileStamp&, ContentCacheKey&, ContentKind&);
  bool hit;
};

class CacheLookUp : public Store, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(CacheLookUp, FindsTheVerdictOnlyWhenNothingChanged) {
  const CacheCase& c = GetParam();
  auto store = OpenOrFail(StorePath());
  store->Remember(kKey, kStamp, FullVerdict());
  // Remember returns nothing, so a failed write shows only in the result of Flush.
  ASSERT_TRUE(store->Flush());
  FileStamp stamp = kStamp;
  ContentCacheKey key = kKey;
  ContentKind kind = ContentKind::Video;
  c.change(stamp, key, kind);
  EXPECT_EQ(store->Recall(key, stamp, kind).has_value(), c.hit);
}

// Unchanged is the control: without a hit there, a store that found nothing at all would pass the
// other eight cases.
INSTANTIATE_TEST_SUITE_P(
    Fields, CacheLookUp,
    ::testing::Values(
        CacheCase{"Unchanged", [](FileStamp&, ContentCacheKey&, ContentKind&) {}, true},
        CacheCase{"Size", [](FileStamp& s, ContentCacheKey&, ContentKind&) { ++s.size; }, false},
        CacheCase{"ModifiedOneNanosecondLater",
                  [](FileStamp& s, ContentCacheKey&, ContentKind&) { ++s.modifiedNanoseconds; },
                  false},
        CacheCase{"Inode", [](FileStamp& s, ContentCacheKey&, ContentKind&) { ++s.inode; }, false},
        CacheCase{"Device", [](FileStamp& s, ContentCacheKey&, ContentKind&) { ++s.device; },
                  false},
        CacheCase{"ModelHash",
                  [](FileStamp&, ContentCacheKey& k, ContentKind&) { k.model = "models-b"; },
                  false},
        CacheCase{"Preprocessing",
                  [](FileStamp&, ContentCacheKey& k, ContentKind&) { ++k.preprocessing; }, false},
        CacheCase{"Frames", [](FileStamp&, ContentCacheKey& k, ContentKind&) { ++k.frames; },
                  false},
        CacheCase{
            "Kind",
            [](FileStamp&, ContentCacheKey&, ContentKind& kind) { kind = ContentKind::Picture; },
            false}),
    [](const ::testing::TestParamInfo<CacheCase>& info) { return std::string(info.param.name); });

// Declared ahead for the upgrade test, which comes before the definition.
void MakeDatabase(const std::string& path, const char* sql);

// An entry of an archive is known by the archive and its path there, apart from the archive's
// own verdict and from its other entries.
TEST_F(Store, EntriesOfArchivesAreKeptByTheirPath) {
  using namespace std::string_literals;
  // The zero byte parts the inner archive's path from the path inside it. The s suffix keeps the
  // full length; as a plain C string the name would end at "inner.zip", and a.jpg and b.jpg would
  // become the same entry.
  const std::string entry = "inner.zip\0photos/a.jpg"s;
  ContentVerdict onEntry = FullVerdict();
  onEntry.kind = ContentKind::Picture;
  auto store = OpenOrFail(StorePath());
  store->Remember(kKey, kStamp, onEntry, entry);
  store.reset();
  store = OpenOrFail(StorePath());
  const auto got = store->Recall(kKey, kStamp, ContentKind::Picture, entry);
  ASSERT_TRUE(got);
  ExpectSameVerdict(*got, onEntry);
  // Without an entry path the question is about the archive file itself, for which nothing was
  // remembered.
  EXPECT_FALSE(store->Recall(kKey, kStamp, ContentKind::Picture));
  EXPECT_FALSE(store->Recall(kKey, kStamp, ContentKind::Picture, "inner.zip\0photos/b.jpg"s));
  FileStamp changed = kStamp;
  ++changed.modifiedNanoseconds;
  EXPECT_FALSE(store->Recall(kKey, changed, ContentKind::Picture, entry));
}

// A store of the first version gains the table of entries and keeps what it held.
TEST_F(Store, AnEarlierVersionIsUpgradedInPlace) {
  auto store = OpenOrFail(StorePath());
  store->Remember(kKey, kStamp, FullVerdict());
  // Closed first, so that the verdict is in the file before plain SQLite changes it.
  store.reset();
  MakeDatabase(StorePath(), "DROP TABLE entry_cache; PRAGMA user_version = 1;");
  store = OpenOrFail(StorePath());
  EXPECT_TRUE(store->Recall(kKey, kStamp, ContentKind::Video));
  // Works only if opening has put back the dropped entry_cache table. The check before it shows
  // that the older verdict outlived the upgrade.
  store->Remember(kKey, kStamp, FullVerdict(), "a.avi");
  ASSERT_TRUE(store->Flush());
  EXPECT_TRUE(store->Recall(kKey, kStamp, ContentKind::Video, "a.avi"));
}

// The models' key changes with any model byte, the networks and the screening level.
TEST(ContentModelsKey, ChangesWithEachPartOfIt) {
  const std::vector<Sha256Digest> models{DigestOf(1), DigestOf(2)};
  const std::string key = ContentModelsKey(models, ContentNetworks::Both, 0.3f);
  // Equal parts must give equal keys, or a later scan would find none of the verdicts kept by an
  // earlier one.
  EXPECT_EQ(key, ContentModelsKey(models, ContentNetworks::Both, 0.3f));
  EXPECT_NE(key, ContentModelsKey({DigestOf(1), DigestOf(3)}, ContentNetworks::Both, 0.3f));
  EXPECT_NE(key, ContentModelsKey(models, ContentNetworks::Mid, 0.3f));
  EXPECT_NE(key, ContentModelsKey(models, ContentNetworks::Both, 0.2f));
}

TEST_F(Store, DecisionsAreAddedListedAndForgotten) {
  auto store = OpenOrFail(StorePath());
  std::string problem;
  ASSERT_TRUE(store->AddDecision({DigestOf(1), "/photos/a.jpg", 1000}, problem)) << problem;
  ASSERT_TRUE(store->AddDecision({DigestOf(2), "/photos/b\xff.jpg", 2000}, problem)) << problem;
  // The same content decided again keeps one decision, the later one.
  ASSERT_TRUE(store->AddDecision({DigestOf(1), "/elsewhere/a.jpg", 3000}, problem)) << problem;
  EXPECT_TRUE(store->IsDismissed(DigestOf(1)));
  EXPECT_FALSE(store->IsDismissed(DigestOf(3)));

  // The new store is opened before the assignment closes the old one, so the decisions must
  // already be in the file when AddDecision returns, not only on closing.
  store = OpenOrFail(StorePath());
  std::vector<DismissDecision> listed = store->Decisions();
  ASSERT_EQ(listed.size(), 2u);
  // Oldest first: content 1 was decided again at 3000 and so comes after content 2, decided at
  // 2000.
  EXPECT_EQ(listed[0].content, DigestOf(2));
  EXPECT_EQ(listed[0].path, "/photos/b\xff.jpg");  // the system's bytes, whatever they are
  EXPECT_EQ(listed[0].decidedAt, 2000);
  EXPECT_EQ(listed[1].content, DigestOf(1));
  EXPECT_EQ(listed[1].path, "/elsewhere/a.jpg");

  EXPECT_TRUE(store->RemoveDecision(DigestOf(1), problem)) << problem;
  // Nothing is left to remove, and the result says so.
  EXPECT_FALSE(store->RemoveDecision(DigestOf(1), problem));
  EXPECT_FALSE(store->IsDismissed(DigestOf(1)));
  listed = store->Decisions();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].content, DigestOf(2));
}

// A file that is not a store of this version is never changed: the scan goes on without it.
struct ForeignCase {
  const char* name;
  // Puts the file at `path`; the folder must exist by then.
  void (*make)(const std::string& path);
  const char* said;
};

// Runs SQL on the file through plain SQLite, apart from ResultsStore. A failed assertion leaves
// only this function, and the calling test goes on.
void MakeDatabase(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

class ForeignFile : public Store, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignFile, IsLeftByteForByteWithAOneLineWarning) {
  const ForeignCase& c = GetParam();
  // Neither an ofstream nor SQLite makes missing folders, and the store has not been opened yet.
  fs::create_directories(fs::path(StorePath()).parent_path());
  c.make(StorePath());
  const std::string before = ReadBytes(StorePath());
  // A missing file reads as empty too, and the comparison below would then hold without proving
  // anything.
  ASSERT_FALSE(before.empty());
  std::string problem;
  EXPECT_FALSE(ResultsStore::Open(StorePath(), problem));
  EXPECT_THAT(problem, HasSubstr(c.said));
  EXPECT_THAT(problem, HasSubstr(StorePath()));
  EXPECT_EQ(problem.find('\n'), std::string::npos);
  EXPECT_EQ(ReadBytes(StorePath()), before);
  EXPECT_FALSE(fs::exists(StorePath() + "-wal"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ForeignFile,
    ::testing::Values(ForeignCase{"NotADatabase",
                                  [](const std::string& path) {
                                    // These bytes lack the header that SQLite looks for at the
                                    // start of a database.
                                    std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
                                  },
                                  "not a results store"},
                      ForeignCase{"NewerVersion",
                                  [](const std::string& path) {
                                    // The table has the name of one of the store's own, which
                                    // leaves the version as the ground for refusing it. The number
                                    // must stay above the version the store writes, or this stops
                                    // being a newer file.
                                    MakeDatabase(
                                        path,
                                        "CREATE TABLE content_cache (x); PRAGMA user_version = 3;");
                                  },
                                  "newer version"},
                      ForeignCase{"AnotherProgramsDatabase",
                                  [](const std::string& path) {
                                    // A valid database whose user_version is SQLite's default of
                                    // 0, so it must be told apart by more than a version that is
                                    // too high.
                                    MakeDatabase(path, "CREATE TABLE songs (title TEXT);");
                                  },
                                  "another program"}),
    [](const ::testing::TestParamInfo<ForeignCase>& info) { return std::string(info.param.name); });

#ifndef _WIN32
TEST_F(Store, IsMadeForItsOwnerOnly) {
  // The returned store is dropped and closed at the end of this statement; only the file and its
  // folder are looked at.
  OpenOrFail(StorePath());
  struct stat st {};
  ASSERT_EQ(::stat(StorePath().c_str(), &st), 0);
  // The mask drops the file type bits from st_mode. The owner may read and write the file; the
  // folder below also needs the execute bit, without which it can't be entered.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(fs::path(StorePath()).parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(DefaultResultsStorePath, FollowsXdgDataHomeElseTheHomeFolder) {
  // Copied into strings before the changes below, since setenv may invalidate the pointer that
  // getenv gave.
  const std::string xdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_DATA_HOME", "/data/me", 1);
  ::setenv("HOME", "/home/me", 1);
  EXPECT_EQ(DefaultResultsStorePath(), "/data/me/quillane/results.sqlite");
  ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  EXPECT_EQ(DefaultResultsStorePath(), "/home/me/.local/share/quillane/results.sqlite");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultResultsStorePath(), "/home/me/.local/share/quillane/results.sqlite");
  // The environment belongs to the whole process, so later tests would see these values if they
  // stayed. The checks above are EXPECT and not ASSERT for that reason: a fatal one would return
  // before this point.
  if (xdg.empty())
    ::unsetenv("XDG_DATA_HOME");
  else
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  ::setenv("HOME", home.c_str(), 1);
}

// Runs `work` in a child process; its exit status.
template <typename Work>
pid_t InChild(Work work) {
  // Only the exit status comes back to the parent: a GoogleTest failure recorded in the child
  // would go unseen, so `work` has to report through its result. _exit runs no destructors of the
  // test's objects and no exit handlers, so the child's copy of the fixture is not torn down while
  // the parent still uses the folder.
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(work() ? 0 : 1);
  return pid;
}

int ExitStatus(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal gives 128 plus its number, such as 139 for signal 11, so it can't
  // pass for a success with status 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Two programs writing at once (a window and a terminal) both get their writes in.
TEST_F(Store, TwoProcessesWriteAtOnce) {
  // The store is closed again before the forks, as an open SQLite connection must not be carried
  // into a child process. Each writer opens its own.
  OpenOrFail(StorePath());  // made before, as the window's would be
  constexpr int kEach = 300;
  auto writer = [this](uint8_t which) {
    return [this, which] {
      std::string problem;
      auto store = ResultsStore::Open(StorePath(), problem);
      if (!store) return false;
      for (int i = 0; i < kEach; ++i) {
        FileStamp stamp = kStamp;
        // Keeps the two writers' stamps apart, as both count their inodes from 0.
        stamp.device = which;
        stamp.inode = static_cast<uint64_t>(i);
        store->Remember(kKey, stamp, FullVerdict());
        Sha256Digest content = DigestOf(which);
        // The counter needs two bytes: 299 is stored as 43 and 1. With the low byte alone, 256 to
        // 299 would repeat the digests of 0 to 43, and each writer would leave 256 decisions
        // instead of 300.
        content[1] = static_cast<uint8_t>(i);
        content[2] = static_cast<uint8_t>(i >> 8);
        if (!store->AddDecision({content, "p", i}, problem)) return false;
      }
      return store->Flush();
    };
  };
  // Both are started before either is waited for, so that their writes can overlap.
  const pid_t first = InChild(writer(1));
  const pid_t second = InChild(writer(2));
  EXPECT_EQ(ExitStatus(first), 0);
  EXPECT_EQ(ExitStatus(second), 0);
  auto store = OpenOrFail(StorePath());
  // 600 in all; a write lost to the other process would lower the count.
  EXPECT_EQ(store->Decisions().size(), 2u * kEach);
  for (uint64_t device : {1, 2})
    for (uint64_t inode : {0, kEach - 1}) {
      FileStamp stamp = kStamp;
      stamp.device = device;
      stamp.inode = inode;
      EXPECT_TRUE(store->Recall(kKey, stamp, ContentKind::Video)) << device << ' ' << inode;
    }
}

// A disk that fills while verdicts are written costs those verdicts, never a decision: the
// child may write no byte past what the store holds now.
TEST_F(Store, AFullDiskLosesTheScansVerdictsButNoDecision) {
  {
    // The inner block closes this store before the fork, with the decision already in the file.
    auto store = OpenOrFail(StorePath());
    std::string problem;
    ASSERT_TRUE(store->AddDecision({DigestOf(7), "/kept.jpg", 1}, problem)) << problem;
  }
  const pid_t child = InChild([this] {
    std::string problem;
    auto store = ResultsStore::Open(StorePath(), problem, [](const std::string&) {});
    if (!store) return false;
    ::signal(SIGXFSZ, SIG_IGN);
    // Zeroed first, so that if there is no -wal file the limit below becomes 0 bytes.
    struct stat st {};
    ::stat((StorePath() + "-wal").c_str(), &st);
    // The limit holds for each file the child writes, not for their sum, and does not touch the
    // parent. A write past it would normally end the process with SIGXFSZ; with that signal
    // ignored, the write fails with an error instead, much as on a full disk.
    const rlimit limit{static_cast<rlim_t>(st.st_size), static_cast<rlim_t>(st.st_size)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    for (int i = 0; i < 2000; ++i) {
      FileStamp stamp = kStamp;
      stamp.inode = static_cast<uint64_t>(i);
      store->Remember(kKey, stamp, FullVerdict());
    }
    // Turned round: the child exits with 0 only if Flush reported the failure. If all the verdicts
    // had fitted, the test would fail here and not pass without having tested anything.
    return !store->Flush();  // the write must have failed
  });
  EXPECT_EQ(ExitStatus(child), 0);
  // Opened in the parent, where no limit applies, so this also shows that the failed write left a
  // store that still opens.
  auto store = OpenOrFail(StorePath());
  ASSERT_EQ(store->Decisions().size(), 1u);
  EXPECT_TRUE(store->IsDismissed(DigestOf(7)));
  FileStamp last = kStamp;
  // The last of the 2000 stamps, numbered 0 to 1999.
  last.inode = 1999;
  EXPECT_FALSE(store->Recall(kKey, last, ContentKind::Video));
}
#endif

}  // namespace
}  // namespace quillane
