/*
 * Keeps the hits of the last scan and its tallies in memory: StartScan empties them, Add,
 * CountContent and CountArchive fill them, and Remove takes one hit out. Each change raises the
 * version, which is not reset by a new scan, so a reader that remembered an older number can tell
 * that its places in the list may no longer hold.
 */
#include "SessionHits.h"

#include <algorithm>

#include "ReadableFile.h"

namespace quillane {

void SessionHits::StartScan(bool checksContent, bool readsArchives) {
  hits_.clear();
  counts_ = {checksContent, 0, 0};
  archives_ = {readsArchives, 0, 0};
  ++version_;
}

void SessionHits::Add(const ScanPath& file, HitReason reason, std::optional<ContentVerdict> verdict,
                      std::optional<ScanPath> archive) {
  SessionHit hit{file, reason, std::move(verdict), 0, 0, std::move(archive)};
  // The archive's size and date would pass for the entry's, which they are not.
  if (!hit.InArchive()) {
    const ReadableFile opened(file.native);
    // A file that cannot be opened is still listed, with size and date left at 0.
    if (opened.OpenError() == 0) {
      hit.size = opened.Stamp().size;
      hit.modifiedNanoseconds = opened.Stamp().modifiedNanoseconds;
    }
  }
  hits_.push_back(std::move(hit));
  ++version_;
}

void SessionHits::CountContent(const ContentVerdict& verdict) {
  if (verdict.status == ContentStatus::Checked)
    ++counts_.checked;
  else
    ++counts_.skipped;
  ++version_;
}

void SessionHits::CountArchive(bool read) {
  if (read)
    ++archives_.read;
  else
    ++archives_.skipped;
  ++version_;
}

bool SessionHits::Remove(const std::string& native, HitReason reason) {
  const auto found = std::find_if(hits_.begin(), hits_.end(), [&](const SessionHit& hit) {
    return hit.reason == reason && hit.file.native == native;
  });
  if (found == hits_.end()) return false;
  // Later hits move up one place.
  hits_.erase(found);
  ++version_;
  return true;
}

}  // namespace quillane
