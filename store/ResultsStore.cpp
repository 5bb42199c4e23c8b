/*
 * Keeps verdicts, decisions and the keys of models that have loaded in one SQLite database. Open
 * checks the file, sets it up if needed and prepares the statements that stay for the store's
 * life. Look-ups share a read transaction, while new verdicts wait in pending_ until a batch is
 * full or Flush is called. A write first ends the read transaction, because SQLite does not nest
 * transactions. The public methods on an open store take mutex_; KeepReading, EndReading and
 * WritePending expect it to be held already.
 */
#include "ResultsStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "StorePlace.h"

namespace quillane {
namespace {

// Verdicts are written this many at a time: one transaction each, so that a scan of many
// pictures costs few disk syncs and a stopped scan loses at most one batch.
constexpr size_t kCacheBatch = 256;

constexpr size_t kReadsPerTransaction = 1024;

// Long enough for the other program's longest write (a batch of verdicts) to end.
constexpr int kBusyMilliseconds = 10'000;

// The primary keys leave out size and modification time, so a changed file replaces its old row
// instead of adding one. IF NOT EXISTS matters when two programs set up the same new store: the
// second waits for the first one's transaction, then finds the tables there and changes nothing.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS content_cache ("
    " device INTEGER NOT NULL, inode INTEGER NOT NULL, model TEXT NOT NULL,"
    " preprocessing INTEGER NOT NULL, frames INTEGER NOT NULL,"
    " size INTEGER NOT NULL, modified_ns INTEGER NOT NULL,"
    " kind INTEGER NOT NULL, status INTEGER NOT NULL, network INTEGER NOT NULL,"
    " scores BLOB, screen BLOB, frame_seconds REAL, frame_index INTEGER,"
    " PRIMARY KEY (device, inode, model, preprocessing, frames)) WITHOUT ROWID;"
    // The same for entries of archives, keyed by the archive and the entry's path in it.
    "CREATE TABLE IF NOT EXISTS entry_cache ("
    " device INTEGER NOT NULL, inode INTEGER NOT NULL, entry BLOB NOT NULL, model TEXT NOT NULL,"
    " preprocessing INTEGER NOT NULL, frames INTEGER NOT NULL,"
    " size INTEGER NOT NULL, modified_ns INTEGER NOT NULL,"
    " kind INTEGER NOT NULL, status INTEGER NOT NULL, network INTEGER NOT NULL,"
    " scores BLOB, screen BLOB, frame_seconds REAL, frame_index INTEGER,"
    " PRIMARY KEY (device, inode, entry, model, preprocessing, frames)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS decisions ("
    " sha256 TEXT PRIMARY KEY NOT NULL, path BLOB NOT NULL, decided_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS loaded_models (model TEXT PRIMARY KEY NOT NULL) WITHOUT ROWID;";

std::string Message(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Runs `sql`, statements without results; false with `problem` set.
bool Execute(sqlite3* db, const char* sql, std::string& problem) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
  // The text belongs to SQLite, so it is copied before it is freed. Statements before the failing
  // one have already run, which is why callers roll back a transaction that `sql` may have opened.
  problem = error ? error : Message(db);
  sqlite3_free(error);
  return false;
}

// One integer a query gives; none with `problem` set.
std::optional<int64_t> QueryInteger(sqlite3* db, const char* sql, std::string& problem) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    problem = Message(db);
    return std::nullopt;
  }
  std::optional<int64_t> value;
  // No row counts as 0, not as a failure; only an error gives no value.
  const int step = sqlite3_step(statement);
  if (step == SQLITE_ROW)
    value = sqlite3_column_int64(statement, 0);
  else if (step == SQLITE_DONE)
    value = 0;
  else
    problem = Message(db);
  sqlite3_finalize(statement);
  return value;
}

// A statement's bindings and results reset on leaving.
struct Reset {
  sqlite3_stmt* statement;
  ~Reset() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

// Integers are kept as SQLite's signed 64 bits, their bits unchanged.
int64_t Signed(uint64_t value) { return static_cast<int64_t>(value); }

// SQLITE_TRANSIENT makes SQLite copy the bytes at once: WritePending passes a temporary that is
// gone before the statement runs.
void BindScores(sqlite3_stmt* statement, int column, const std::optional<ContentScores>& scores) {
  if (scores)
    sqlite3_bind_blob(statement, column, scores->data(), sizeof(ContentScores), SQLITE_TRANSIENT);
  else
    sqlite3_bind_null(statement, column);
}

// The scores are stored as their raw bytes, so a blob of another length cannot be copied into them
// and counts as no scores.
std::optional<ContentScores> ColumnScores(sqlite3_stmt* statement, int column) {
  if (sqlite3_column_type(statement, column) != SQLITE_BLOB ||
      sqlite3_column_bytes(statement, column) != static_cast<int>(sizeof(ContentScores)))
    return std::nullopt;
  ContentScores scores;
  std::memcpy(scores.data(), sqlite3_column_blob(statement, column), sizeof scores);
  return scores;
}

}  // namespace

std::unique_ptr<ResultsStore> ResultsStore::Open(const std::string& path, std::string& problem,
                                                 Warning warn) {
  // Also closes the connection: SQLite usually gives a handle even when opening fails, and closing
  // a null one does nothing. `why` is a finished string by then, so it outlives the connection its
  // message came from.
  const auto refuse = [&](sqlite3* db, const std::string& why) {
    problem = path + ": " + why + "; the scan goes on without a results store";
    sqlite3_close(db);
    return nullptr;
  };
  std::string placeProblem;
  if (!MakeStorePlace(path, placeProblem)) return refuse(nullptr, placeProblem);

  sqlite3* db = nullptr;
  // Without SQLITE_OPEN_CREATE the file must already exist once MakeStorePlace is done.
  // SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the connection, so mutex_ must guard
  // each use of db_ and its statements.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK)
    return refuse(db, "cannot be opened: " + Message(db));
  sqlite3_busy_timeout(db, kBusyMilliseconds);

  // Read before anything is written, so that a file of another kind, or of a newer version,
  // is left exactly as it was.
  std::string why;
  const std::optional<int64_t> version = QueryInteger(db, "PRAGMA user_version", why);
  if (!version) return refuse(db, "not a results store (" + why + ")");
  if (*version > kResultsStoreVersion)
    return refuse(
        db, "made by a newer version of Quillane (store version " + std::to_string(*version) + ")");
  // Version 0 is what SQLite reports for an empty database and also for another program's that
  // never set a version. The count of tables tells the two apart.
  if (*version == 0) {
    const std::optional<int64_t> tables =
        QueryInteger(db, "SELECT count(*) FROM sqlite_master", why);
    if (!tables) return refuse(db, "not a results store (" + why + ")");
    if (*tables > 0) return refuse(db, "a database of another program, not a results store");
  }

  // WAL lets a window and a terminal scan share the store, a reader never waiting for a writer.
  // A store of this version is only read as it opens: a write would cost a disk sync at every
  // scan's start.
  std::string setUp = "PRAGMA synchronous=NORMAL;";
  // The journal mode comes before BEGIN because it cannot be changed to WAL inside a transaction.
  // The version is set in the same transaction as the tables, so a set-up cut short leaves the old
  // version and the next Open does it again.
  if (*version < kResultsStoreVersion)
    setUp += "PRAGMA journal_mode=WAL; BEGIN IMMEDIATE;" + std::string(kSchema) +
             "PRAGMA user_version=" + std::to_string(kResultsStoreVersion) + "; COMMIT;";
  if (!Execute(db, setUp.c_str(), why)) {
    // The outcome goes to placeProblem, so that `why` keeps the first error, the one worth
    // telling.
    Execute(db, "ROLLBACK", placeProblem);
    return refuse(db, "cannot be set up: " + why);
  }
  // From here the store owns the connection. If Prepare fails, the destructor closes it, so
  // `refuse` must not be used any more: it would close it a second time.
  std::unique_ptr<ResultsStore> store(new ResultsStore(db, path, std::move(warn)));
  if (!store->Prepare(why)) {
    problem = path + ": " + why + "; the scan goes on without a results store";
    return nullptr;
  }
  return store;
}

ResultsStore::ResultsStore(sqlite3* db, std::string path, Warning warn)
    : db_(db), path_(std::move(path)), warn_(std::move(warn)) {
  if (!warn_)
    warn_ = [](const std::string& message) {
      std::fprintf(stderr, "warning: %s\n", message.c_str());
    };
}

// Flush comes first because it still needs the prepared statements. They must all be finalized
// before sqlite3_close, which otherwise refuses to close. Finalizing a null statement does
// nothing.
ResultsStore::~ResultsStore() {
  Flush();
  sqlite3_finalize(recall_);
  sqlite3_finalize(remember_);
  sqlite3_finalize(recallEntry_);
  sqlite3_finalize(rememberEntry_);
  sqlite3_finalize(dismissed_);
  sqlite3_finalize(knowsModels_);
  sqlite3_close(db_);
}

// Every statement outside a transaction takes and drops the database's shared lock, which costs
// more than the look-up itself: a run of look-ups shares one read transaction, ended before
// any write and after kReadsPerTransaction look-ups, so that other programs' writes are seen.
void ResultsStore::KeepReading() {
  // A failed BEGIN leaves the count at 0: the look-up then runs outside a shared transaction, and
  // the next one tries again.
  if (readsInTransaction_ == 0) {
    std::string ignored;
    if (!Execute(db_, "BEGIN", ignored)) return;
  }
  // Counted before the look-up runs: the first to the 1,023rd run inside the transaction, the
  // 1,024th commits it and runs on its own, and the one after that begins a new one.
  if (++readsInTransaction_ >= kReadsPerTransaction) EndReading();
}

void ResultsStore::EndReading() {
  // A count of 0 means no read transaction is open, so this may be called before any write without
  // asking first.
  if (readsInTransaction_ == 0) return;
  readsInTransaction_ = 0;
  std::string ignored;
  Execute(db_, "COMMIT", ignored);
}

// Needs the tables to exist already, since SQLite checks names when it prepares. The first failure
// stops the chain and sets `problem`. Recall reads the selected columns by position, 0 for size to
// 8 for frame_index, so a change in their order must be made there too.
bool ResultsStore::Prepare(std::string& problem) {
  const auto prepare = [&](const char* sql, sqlite3_stmt*& statement) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) ==
        SQLITE_OK)
      return true;
    problem = Message(db_);
    return false;
  };
  // The two tables have the same columns in the same places: an entry's path is bound last.
  return prepare(
             "SELECT size, modified_ns, kind, status, network, scores, screen, frame_seconds,"
             " frame_index FROM content_cache WHERE device = ?1 AND inode = ?2 AND model = ?3"
             " AND preprocessing = ?4 AND frames = ?5",
             recall_) &&
         prepare(
             "INSERT OR REPLACE INTO content_cache (device, inode, model, preprocessing, frames,"
             " size, modified_ns, kind, status, network, scores, screen, frame_seconds,"
             " frame_index) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)",
             remember_) &&
         prepare(
             "SELECT size, modified_ns, kind, status, network, scores, screen, frame_seconds,"
             " frame_index FROM entry_cache WHERE device = ?1 AND inode = ?2 AND model = ?3"
             " AND preprocessing = ?4 AND frames = ?5 AND entry = ?6",
             recallEntry_) &&
         prepare(
             "INSERT OR REPLACE INTO entry_cache (device, inode, model, preprocessing, frames,"
             " size, modified_ns, kind, status, network, scores, screen, frame_seconds,"
             " frame_index, entry) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13,"
             " ?14, ?15)",
             rememberEntry_) &&
         prepare("SELECT 1 FROM decisions WHERE sha256 = ?1", dismissed_) &&
         prepare("SELECT 1 FROM loaded_models WHERE model = ?1", knowsModels_);
}

// Gives a verdict only when the row fits the file as it is now and its values can be used;
// otherwise the answer is the same as for no row. Verdicts still waiting in pending_ are not
// searched, so one just remembered is found only after its batch is written.
std::optional<ContentVerdict> ResultsStore::Recall(const ContentCacheKey& key,
                                                   const FileStamp& stamp, ContentKind kind,
                                                   std::string_view entry) {
  std::lock_guard lock(mutex_);
  KeepReading();
  sqlite3_stmt* recall = entry.empty() ? recall_ : recallEntry_;
  // Declared after the lock, so the statement is reset while the mutex is still held.
  const Reset reset{recall};
  if (!entry.empty())
    sqlite3_bind_blob(recall, 6, entry.data(), static_cast<int>(entry.size()), SQLITE_STATIC);
  sqlite3_bind_int64(recall, 1, Signed(stamp.device));
  sqlite3_bind_int64(recall, 2, Signed(stamp.inode));
  sqlite3_bind_text(recall, 3, key.model.data(), static_cast<int>(key.model.size()), SQLITE_STATIC);
  sqlite3_bind_int(recall, 4, key.preprocessing);
  sqlite3_bind_int(recall, 5, key.frames);
  if (sqlite3_step(recall) != SQLITE_ROW) return std::nullopt;
  // Device and inode alone do not prove that the content is the same: a file can be rewritten in
  // place, and a freed inode number can be given to a new file. The size goes through Signed on
  // both sides, so even one above the signed range compares equal to itself.
  if (sqlite3_column_int64(recall, 0) != Signed(stamp.size) ||
      sqlite3_column_int64(recall, 1) != stamp.modifiedNanoseconds ||
      sqlite3_column_int(recall, 2) != static_cast<int>(kind))
    return std::nullopt;
  const int status = sqlite3_column_int(recall, 3);
  const int network = sqlite3_column_int(recall, 4);
  // Checked before the casts below, so that a number from the file outside these ranges does not
  // become an enum value.
  if (status < 0 || status >= static_cast<int>(kContentStatusCount) || network < 0 || network > 1)
    return std::nullopt;
  ContentVerdict verdict;
  verdict.kind = kind;
  verdict.status = static_cast<ContentStatus>(status);
  verdict.network = static_cast<ContentNetwork>(network);
  // A checked verdict without scores is of no use and counts as a miss, while the screen scores
  // may be missing.
  if (verdict.status == ContentStatus::Checked) {
    const std::optional<ContentScores> scores = ColumnScores(recall, 5);
    if (!scores) return std::nullopt;
    verdict.scores = *scores;
    verdict.screen = ColumnScores(recall, 6);
  }
  FramePosition frame;
  // The column's type is asked because SQLite reads null as 0, and 0 seconds is a real position in
  // a video.
  if (sqlite3_column_type(recall, 7) != SQLITE_NULL)
    frame.seconds = sqlite3_column_double(recall, 7);
  if (sqlite3_column_type(recall, 8) != SQLITE_NULL)
    frame.index = static_cast<uint32_t>(sqlite3_column_int64(recall, 8));
  if (frame.seconds || frame.index) verdict.frame = frame;
  return verdict;
}

// Only queues the verdict, with its own copy of the entry's path, as the view may not outlive the
// call. The call that brings the queue to 256 writes the whole batch while holding the lock.
void ResultsStore::Remember(const ContentCacheKey& key, const FileStamp& stamp,
                            const ContentVerdict& verdict, std::string_view entry) {
  std::lock_guard lock(mutex_);
  pending_.push_back({key, stamp, verdict, std::string(entry)});
  if (pending_.size() >= kCacheBatch) WritePending();
}

bool ResultsStore::Flush() {
  std::lock_guard lock(mutex_);
  // Needed here too, because WritePending returns early when nothing waits and would leave the
  // read transaction open.
  EndReading();
  return WritePending();
}

// Writes the batch whole or not at all. The first failing row ends the loop and the transaction is
// rolled back.
bool ResultsStore::WritePending() {
  if (pending_.empty()) return true;
  EndReading();
  std::string problem;
  // IMMEDIATE takes the write lock at the start, waiting up to the busy timeout, so that the rows
  // after it do not have to wait for another writer.
  bool written = Execute(db_, "BEGIN IMMEDIATE", problem);
  for (size_t i = 0; written && i < pending_.size(); ++i) {
    const Pending& row = pending_[i];
    sqlite3_stmt* remember = row.entry.empty() ? remember_ : rememberEntry_;
    // Lives for one turn of the loop, so each row starts with clean bindings and the last
    // statement is reset before COMMIT.
    const Reset reset{remember};
    if (!row.entry.empty())
      sqlite3_bind_blob(remember, 15, row.entry.data(), static_cast<int>(row.entry.size()),
                        SQLITE_STATIC);
    sqlite3_bind_int64(remember, 1, Signed(row.stamp.device));
    sqlite3_bind_int64(remember, 2, Signed(row.stamp.inode));
    sqlite3_bind_text(remember, 3, row.key.model.data(), static_cast<int>(row.key.model.size()),
                      SQLITE_STATIC);
    sqlite3_bind_int(remember, 4, row.key.preprocessing);
    sqlite3_bind_int(remember, 5, row.key.frames);
    sqlite3_bind_int64(remember, 6, Signed(row.stamp.size));
    sqlite3_bind_int64(remember, 7, row.stamp.modifiedNanoseconds);
    sqlite3_bind_int(remember, 8, static_cast<int>(row.verdict.kind));
    sqlite3_bind_int(remember, 9, static_cast<int>(row.verdict.status));
    sqlite3_bind_int(remember, 10, static_cast<int>(row.verdict.network));
    // Scores are written for checked files alone, null for any other status; Recall reads them
    // under the same condition.
    const bool checked = row.verdict.status == ContentStatus::Checked;
    BindScores(remember, 11, checked ? std::optional(row.verdict.scores) : std::nullopt);
    BindScores(remember, 12, checked ? row.verdict.screen : std::nullopt);
    if (row.verdict.frame && row.verdict.frame->seconds)
      sqlite3_bind_double(remember, 13, *row.verdict.frame->seconds);
    if (row.verdict.frame && row.verdict.frame->index)
      sqlite3_bind_int64(remember, 14, *row.verdict.frame->index);
    if (sqlite3_step(remember) != SQLITE_DONE) {
      problem = Message(db_);
      written = false;
    }
  }
  if (written) written = Execute(db_, "COMMIT", problem);
  // Emptied after a failure as well, so that a store that cannot be written does not let the queue
  // grow for the rest of the scan.
  pending_.clear();
  if (written) return true;
  std::string ignored;
  Execute(db_, "ROLLBACK", ignored);
  // The verdicts are only a cache: the next scan judges those files anew.
  if (!cacheWriteFailed_) warn_(path_ + ": cannot keep this scan's verdicts (" + problem + ")");
  // Set for the store's life, so a scan with many failing batches warns once. The warning is given
  // with mutex_ held.
  cacheWriteFailed_ = true;
  return false;
}

// A second decision on the same content replaces the first one's path and time, as the hash is the
// primary key.
bool ResultsStore::AddDecision(const DismissDecision& decision, std::string& problem) {
  std::lock_guard lock(mutex_);
  EndReading();
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_,
                         "INSERT OR REPLACE INTO decisions (sha256, path, decided_at)"
                         " VALUES (?1, ?2, ?3)",
                         -1, &statement, nullptr) != SQLITE_OK) {
    problem = Message(db_);
    return false;
  }
  const std::string hex = HexText(decision.content);
  sqlite3_bind_text(statement, 1, hex.data(), static_cast<int>(hex.size()), SQLITE_STATIC);
  // A blob, since a path's bytes need not be valid text in any encoding.
  sqlite3_bind_blob(statement, 2, decision.path.data(), static_cast<int>(decision.path.size()),
                    SQLITE_STATIC);
  sqlite3_bind_int64(statement, 3, decision.decidedAt);
  const bool done = sqlite3_step(statement) == SQLITE_DONE;
  if (!done) problem = Message(db_);
  sqlite3_finalize(statement);
  return done;
}

bool ResultsStore::RemoveDecision(const Sha256Digest& content, std::string& problem) {
  std::lock_guard lock(mutex_);
  EndReading();
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, "DELETE FROM decisions WHERE sha256 = ?1", -1, &statement, nullptr) !=
      SQLITE_OK) {
    problem = Message(db_);
    return false;
  }
  const std::string hex = HexText(content);
  sqlite3_bind_text(statement, 1, hex.data(), static_cast<int>(hex.size()), SQLITE_STATIC);
  const bool done = sqlite3_step(statement) == SQLITE_DONE;
  if (!done) problem = Message(db_);
  sqlite3_finalize(statement);
  // Deleting nothing is a success to SQLite, so the count of changed rows tells whether there was
  // a decision to remove.
  if (done && sqlite3_changes(db_) == 0) {
    problem = "no decision on this content";
    return false;
  }
  return done;
}

// Lists the decisions oldest first, with the hash settling equal times. There is no error to
// report to the caller: a failed query gives an empty list.
std::vector<DismissDecision> ResultsStore::Decisions() {
  std::lock_guard lock(mutex_);
  std::vector<DismissDecision> decisions;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_,
                         "SELECT sha256, path, decided_at FROM decisions"
                         " ORDER BY decided_at, sha256",
                         -1, &statement, nullptr) != SQLITE_OK)
    return decisions;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const auto* hex = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const std::optional<Sha256Digest> content = DigestFromHex(hex ? hex : "");
    // A row whose hash cannot be read back is passed over, so it does not hide the others.
    if (!content) continue;
    // SQLite gives a null pointer for an empty blob, hence the fallback below.
    const auto* path = static_cast<const char*>(sqlite3_column_blob(statement, 1));
    decisions.push_back(
        {*content,
         std::string(path ? path : "", static_cast<size_t>(sqlite3_column_bytes(statement, 1))),
         sqlite3_column_int64(statement, 2)});
  }
  sqlite3_finalize(statement);
  return decisions;
}

bool ResultsStore::IsDismissed(const Sha256Digest& content) {
  std::lock_guard lock(mutex_);
  KeepReading();
  const Reset reset{dismissed_};
  const std::string hex = HexText(content);
  sqlite3_bind_text(dismissed_, 1, hex.data(), static_cast<int>(hex.size()), SQLITE_STATIC);
  // An error reads as not dismissed, so a failing store does not hide a file.
  return sqlite3_step(dismissed_) == SQLITE_ROW;
}

// An error counts as not known, which makes SetUpContentCheck load the models at once.
bool ResultsStore::KnowsModels(const std::string& key) {
  std::lock_guard lock(mutex_);
  const Reset reset{knowsModels_};
  sqlite3_bind_text(knowsModels_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  return sqlite3_step(knowsModels_) == SQLITE_ROW;
}

void ResultsStore::RememberModels(const std::string& key) {
  std::lock_guard lock(mutex_);
  // Without this the insert would join an open read transaction and be committed only when that
  // ends.
  EndReading();
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, "INSERT OR IGNORE INTO loaded_models (model) VALUES (?1)", -1,
                         &statement, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    // Only a quicker start is lost when this fails: the models are then loaded at once again.
    sqlite3_step(statement);
  }
  sqlite3_finalize(statement);
}

// Goes by the file's content, so a decision still holds after the file is renamed or copied. A
// file that cannot be hashed counts as not dismissed.
bool StoredContentResults::Dismissed(const ReadableFile& file) {
  const std::optional<Sha256Digest> content = Sha256OfFile(file);
  return content && store_->IsDismissed(*content);
}

// The digests all have one length, so they need no separators, but their order changes the key.
// The choice of networks and the screen level go in as raw bytes. Since verdicts are stored under
// this key, a change in any of these makes Recall miss the old ones and the files are judged
// again.
std::string ContentModelsKey(const std::vector<Sha256Digest>& digests, ContentNetworks networks,
                             float screenLevel) {
  Sha256 hash;
  for (const Sha256Digest& digest : digests) hash.Add(digest.data(), digest.size());
  const int chosen = static_cast<int>(networks);
  hash.Add(&chosen, sizeof chosen);
  hash.Add(&screenLevel, sizeof screenLevel);
  return HexText(hash.Finish());
}

}  // namespace quillane
