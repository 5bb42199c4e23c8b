#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ContentResults.h"
#include "ContentVerdict.h"
#include "ReadableFile.h"
#include "Sha256.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quillane {

// The version of the store's tables this build reads and writes (SQLite's user_version).
// 2 added the verdicts on entries of archives.
inline constexpr int kResultsStoreVersion = 2;

// The version of the way pictures become the network's input: a cached verdict made another
// way is judged anew.
inline constexpr int kContentPreprocessingVersion = 1;

// Where a user's store lives unless told otherwise: $XDG_DATA_HOME/quillane/results.sqlite
// (else ~/.local/share/quillane/) on Linux, %LOCALAPPDATA%\Quillane\results.sqlite on Windows;
// empty when neither the variable nor a home folder is known.
std::string DefaultResultsStorePath();

// The user's decision that some content is not explicit.
struct DismissDecision {
  Sha256Digest content{};
  std::string path;       // of the file when it was decided, in the system's bytes
  int64_t decidedAt = 0;  // seconds since 1970, UTC
};

// What a cached verdict is keyed by besides the file: the models that judged, how pictures
// were prepared for them, and how many frames of a video or animation were judged.
struct ContentCacheKey {
  std::string model;  // ContentModelsKey
  int preprocessing = kContentPreprocessingVersion;
  int frames = kDefaultContentFrames;
};

// One user's results of the content check in an SQLite database: the verdicts already reached
// (a cache, so that a scan of files seen before costs little) and the decisions. Several
// programs may use one store at once (WAL, a busy timeout); every write is a transaction, so a
// program stopped at any point leaves no half-written row. Any thread may call it.
class ResultsStore {
 public:
  // The store at `path`, made (and its folder) when it is not there, readable by its owner
  // only. Null with `problem` set to one line when it cannot be used: not a database, made by
  // a newer version, or not writable; such a file is left exactly as it was.
  // Warnings that come later (a batch of verdicts that could not be written) go to `warn`.
  using Warning = std::function<void(const std::string& message)>;
  static std::unique_ptr<ResultsStore> Open(const std::string& path, std::string& problem,
                                            Warning warn = {});
  ~ResultsStore();  // writes the verdicts still pending
  ResultsStore(const ResultsStore&) = delete;
  ResultsStore& operator=(const ResultsStore&) = delete;

  const std::string& Path() const { return path_; }

  // The cache. Verdicts are written in batches, each one transaction; a batch that cannot be
  // written (a full disk) is dropped with a warning, never a decision. With an `entry`, the
  // verdict is on that entry of the archive of `stamp`.
  std::optional<ContentVerdict> Recall(const ContentCacheKey& key, const FileStamp& stamp,
                                       ContentKind kind, std::string_view entry = {});
  void Remember(const ContentCacheKey& key, const FileStamp& stamp, const ContentVerdict& verdict,
                std::string_view entry = {});
  // Writes the verdicts still pending; false (and a warning on stderr) when they were lost.
  bool Flush();

  // The decisions. Each one is written at once, in a transaction of its own. Add replaces an
  // earlier decision on the same content; Remove says whether there was one.
  bool AddDecision(const DismissDecision& decision, std::string& problem);
  bool RemoveDecision(const Sha256Digest& content, std::string& problem);
  std::vector<DismissDecision> Decisions();
  bool IsDismissed(const Sha256Digest& content);

  // Whether the models of `key` (ContentModelsKey) loaded before for this store: their files
  // then need not be checked by loading them before a scan.
  bool KnowsModels(const std::string& key);
  void RememberModels(const std::string& key);

 private:
  ResultsStore(sqlite3* db, std::string path, Warning warn);
  bool Prepare(std::string& problem);
  bool WritePending();
  void KeepReading();
  void EndReading();

  struct Pending {
    ContentCacheKey key;
    FileStamp stamp;
    ContentVerdict verdict;
    std::string entry;
  };

  std::mutex mutex_;
  sqlite3* db_;
  std::string path_;
  Warning warn_;
  sqlite3_stmt* recall_ = nullptr;
  sqlite3_stmt* remember_ = nullptr;
  sqlite3_stmt* recallEntry_ = nullptr;
  sqlite3_stmt* rememberEntry_ = nullptr;
  sqlite3_stmt* dismissed_ = nullptr;
  sqlite3_stmt* knowsModels_ = nullptr;
  std::vector<Pending> pending_;
  bool cacheWriteFailed_ = false;  // warned once
  size_t readsInTransaction_ = 0;  // look-ups in the read transaction open, if any
};

// The content check's results for one set of models: what ContentChecker asks.
class StoredContentResults : public ContentResults {
 public:
  StoredContentResults(std::shared_ptr<ResultsStore> store, ContentCacheKey key)
      : store_(std::move(store)), key_(std::move(key)) {}

  std::optional<ContentVerdict> Recall(const FileStamp& stamp, std::string_view entry,
                                       ContentKind kind) override {
    return store_->Recall(key_, stamp, kind, entry);
  }
  void Remember(const FileStamp& stamp, std::string_view entry,
                const ContentVerdict& verdict) override {
    store_->Remember(key_, stamp, verdict, entry);
  }
  bool Dismissed(const ReadableFile& file) override;

 private:
  std::shared_ptr<ResultsStore> store_;
  ContentCacheKey key_;
};

// The key of a set of models: a hash of the bytes of every model file loaded (`digests`, in
// the order loaded), the networks run and the screening level.
std::string ContentModelsKey(const std::vector<Sha256Digest>& digests, ContentNetworks networks,
                             float screenLevel);

}  // namespace quillane
