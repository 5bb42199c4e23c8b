#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ContentVerdict.h"
#include "ScanPath.h"

namespace quillane {

// What the walk found in one file, with every reason it may be listed for: its path's keyword
// hit, and the content check's verdict where it judged the file (with the user's decision, when
// the verdict's bytes were dismissed). The hosts decide nothing but how to show it.
// A file inside an archive has for `file` the path it is shown and tested by: the archive's
// path on disk, the system's separator and the entry's path (in each archive it is inside).
struct ScanFinding {
  ScanPath file;
  bool keywordHit = false;
  std::optional<ContentVerdict> content;
  // Inside an archive: the entry's path in each archive, '/'-separated, the outermost first.
  std::vector<std::string> inner;
};

// The file on disk a finding is in: itself, or the archive that holds it.
ScanPath FileOnDisk(const ScanFinding& finding);

// How a finding is listed, by every host alike.
enum class FindingListing {
  KeywordHit,        // the path holds a keyword: listed as such, whatever the file shows
  ContentHit,        // listed for what it shows
  ContentDismissed,  // would be a content hit, but the user said its bytes are not explicit
  ContentChecked,    // judged, below the threshold or not judged at all: counted only
};

inline FindingListing ListingOf(const ScanFinding& finding, float threshold) {
  if (finding.keywordHit || !finding.content) return FindingListing::KeywordHit;
  switch (ListingOf(*finding.content, threshold)) {
    case ContentListing::Hit:
      return FindingListing::ContentHit;
    case ContentListing::Dismissed:
      return FindingListing::ContentDismissed;
    case ContentListing::Checked:
      break;
  }
  return FindingListing::ContentChecked;
}

}  // namespace quillane
