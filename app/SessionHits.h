#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ContentVerdict.h"
#include "ScanHost.h"

namespace quillane {

enum class HitReason { Keyword, Content };

// One hit of this session's scans, as the review window shows and acts on it.
struct SessionHit {
  ScanPath file;  // as shown: inside an archive, the archive's path and the entry's
  HitReason reason = HitReason::Keyword;
  std::optional<ContentVerdict> verdict;  // where the content check judged the file
  uint64_t size = 0;                      // of a file on disk; 0 inside an archive
  int64_t modifiedNanoseconds = 0;        // since 1970; 0 inside an archive
  // Inside an archive: the archive on disk that holds it. Nothing on disk is the entry itself.
  std::optional<ScanPath> archive;

  bool InArchive() const { return archive.has_value(); }
  // What exists on disk for the hit: the file, or the archive holding it.
  const ScanPath& OnDisk() const { return archive ? *archive : file; }
};

// What the content check of the last scan made of the pictures and videos it met.
struct ContentCounts {
  bool ran = false;  // whether the last scan checked content at all
  uint64_t checked = 0;
  uint64_t skipped = 0;  // could not be judged: too small, undecodable, timed out...
};

// What the reading of archives of the last scan came to.
struct ArchiveCounts {
  bool ran = false;  // whether the last scan read archives at all
  uint64_t read = 0;
  uint64_t skipped = 0;  // archives, or entries' contents, passed over
};

// The hits of the last scan, keyword and content, in the order found, and its content counts:
// the memo's lines say the same, but the user may edit those.
class SessionHits {
 public:
  // A scan starts: the list and the counts start afresh.
  void StartScan(bool checksContent, bool readsArchives = false);
  // Adds a hit; the size and date of a file on disk are read now. `archive`: the archive on
  // disk a hit inside one is in.
  void Add(const ScanPath& file, HitReason reason, std::optional<ContentVerdict> verdict = {},
           std::optional<ScanPath> archive = {});
  // Counts a file the content check looked at.
  void CountContent(const ContentVerdict& verdict);
  // Counts an archive read to its end, or one (or an entry's contents) passed over.
  void CountArchive(bool read);
  // Takes the hit of `native` for `reason` off the list; false when it was not there.
  bool Remove(const std::string& native, HitReason reason);

  const std::vector<SessionHit>& Hits() const { return hits_; }
  const ContentCounts& Counts() const { return counts_; }
  const ArchiveCounts& Archives() const { return archives_; }
  // Grows with every change, so that a reader knows when to look again.
  uint64_t Version() const { return version_; }

 private:
  std::vector<SessionHit> hits_;
  ContentCounts counts_;
  ArchiveCounts archives_;
  uint64_t version_ = 0;
};

}  // namespace quillane
