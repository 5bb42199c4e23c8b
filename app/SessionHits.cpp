#include "SessionHits.h"

#include <algorithm>

#include "ReadableFile.h"

namespace quillane {

void SessionHits::StartScan(bool checksContent) {
  hits_.clear();
  counts_ = {checksContent, 0, 0};
  ++version_;
}

void SessionHits::Add(const ScanPath& file, HitReason reason,
                      std::optional<ContentVerdict> verdict) {
  SessionHit hit{file, reason, std::move(verdict), 0, 0};
  const ReadableFile opened(file.native);
  if (opened.OpenError() == 0) {
    hit.size = opened.Stamp().size;
    hit.modifiedNanoseconds = opened.Stamp().modifiedNanoseconds;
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

bool SessionHits::Remove(const std::string& native, HitReason reason) {
  const auto found = std::find_if(hits_.begin(), hits_.end(), [&](const SessionHit& hit) {
    return hit.reason == reason && hit.file.native == native;
  });
  if (found == hits_.end()) return false;
  hits_.erase(found);
  ++version_;
  return true;
}

}  // namespace quillane
