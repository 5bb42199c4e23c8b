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
  ScanPath file;
  HitReason reason = HitReason::Keyword;
  std::optional<ContentVerdict> verdict;  // where the content check judged the file
  uint64_t size = 0;
  int64_t modifiedNanoseconds = 0;  // since 1970
};

// What the content check of the last scan made of the pictures and videos it met.
struct ContentCounts {
  bool ran = false;  // whether the last scan checked content at all
  uint64_t checked = 0;
  uint64_t skipped = 0;  // could not be judged: too small, undecodable, timed out...
};

// The hits of the last scan, keyword and content, in the order found, and its content counts:
// the memo's lines say the same, but the user may edit those.
class SessionHits {
 public:
  // A scan starts: the list and the counts start afresh.
  void StartScan(bool checksContent);
  // Adds a hit; its size and date are read now.
  void Add(const ScanPath& file, HitReason reason, std::optional<ContentVerdict> verdict = {});
  // Counts a file the content check looked at.
  void CountContent(const ContentVerdict& verdict);
  // Takes the hit of `native` for `reason` off the list; false when it was not there.
  bool Remove(const std::string& native, HitReason reason);

  const std::vector<SessionHit>& Hits() const { return hits_; }
  const ContentCounts& Counts() const { return counts_; }
  // Grows with every change, so that a reader knows when to look again.
  uint64_t Version() const { return version_; }

 private:
  std::vector<SessionHit> hits_;
  ContentCounts counts_;
  uint64_t version_ = 0;
};

}  // namespace quillane
