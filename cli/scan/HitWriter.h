#pragma once

#include <array>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string_view>

#include "ContentVerdict.h"
#include "ScanHost.h"

namespace quillane {

// What the content check saw, when it ran.
struct ContentTotals {
  uint64_t pictures = 0;   // classified
  uint64_t videos = 0;     // classified
  uint64_t hits = 0;       // content hits that are not keyword hits
  uint64_t dismissed = 0;  // content hits not listed: the user said they are not explicit
  // Files the check could not judge, by their status.
  std::array<uint64_t, kContentStatusCount> skipped{};

  uint64_t Skipped(ContentStatus reason) const { return skipped[static_cast<size_t>(reason)]; }
  uint64_t SkippedInAll() const {
    return std::accumulate(skipped.begin(), skipped.end(), uint64_t{0});
  }
};

// What the reading of archives saw, when it ran.
struct ArchiveTotals {
  uint64_t read = 0;  // archives and torrents read to their end, at any depth
  // Archives, and entries whose contents, were passed over, by why.
  std::array<uint64_t, kArchiveSkipCount> skipped{};

  uint64_t Skipped(ArchiveSkip reason) const { return skipped[static_cast<size_t>(reason)]; }
  uint64_t SkippedInAll() const {
    return std::accumulate(skipped.begin(), skipped.end(), uint64_t{0});
  }
};

struct ScanTotals {
  uint64_t examined = 0;
  uint64_t hits = 0;
  uint64_t unreadableFolders = 0;  // folders passed over because they could not be listed
  bool interrupted = false;
  std::optional<ContentTotals> content;
  std::optional<ArchiveTotals> archives;
};

// Where the hits of a scan go, in one output format.
class HitWriter {
 public:
  virtual ~HitWriter() = default;
  // `found` names the file (for one inside an archive, the entry too). `keyword` is the first
  // keyword of the list that the path matched; `content` the content check's verdict on the file,
  // when it ran and the file is a picture or video.
  virtual void Hit(const ScanFinding& found, std::u16string_view keyword,
                   const std::optional<ContentVerdict>& content) = 0;
  // A file whose content reached the threshold, and no keyword hit.
  virtual void ContentHit(const ScanFinding& found, const ContentVerdict& verdict) = 0;
  // Any other picture or video the check saw, for formats that list every one.
  virtual void ContentChecked(const ScanFinding& /*found*/, const ContentVerdict& /*verdict*/) {}
  // A file that would be a content hit, but whose bytes the user said are not explicit, for
  // formats that list every file checked.
  virtual void ContentDismissed(const ScanFinding& /*found*/, const ContentVerdict& /*verdict*/) {}
  virtual void Summary(const ScanTotals& totals) = 0;
};

}  // namespace quillane
