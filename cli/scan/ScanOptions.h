#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ContentVerdict.h"
#include "ExitCode.h"

namespace quillane {

struct ScanOptions {
  std::vector<std::string> folders;        // as given, in the system's bytes
  std::optional<std::string> database;     // --database: another encrypted keyword file
  std::optional<std::string> keywordList;  // --keywords: a plain UTF-8 list
  bool json = false;
  bool progress = true;
  bool oneFileSystem = false;  // --one-file-system: stay on each folder's file system
  bool followLinks = true;     // not --no-follow
  size_t jobs = 1;             // --jobs: threads that walk
  bool archives = false;       // --archives: the names (and contents) of archives and torrents
  bool content = false;        // --content: pictures and videos classified too
  bool contentAll = false;     // --content-all: a JSON record for every file checked
  float contentThreshold = kDefaultContentThreshold;
  std::optional<std::string> contentModel;     // --content-model: another small model.json
  std::optional<std::string> contentMidModel;  // --content-mid-model: another midsized one
  ContentNetworks contentNetworks = kDefaultContentNetworks;  // --content-network
  std::optional<double> contentTimeout;                       // --content-timeout: seconds per file
  int contentFrames = kDefaultContentFrames;  // --content-frames: of a video or an animation
  std::optional<std::string> store;           // --store: another results store
  bool noStore = false;                       // --no-store
  // What to do with the decisions instead of scanning, when any is given.
  std::vector<std::string> dismiss;  // --dismiss: files whose content is not explicit
  std::vector<std::string> forget;   // --forget: files whose decision is taken back
  bool listDecisions = false;        // --list-decisions

  bool DecidesOnly() const { return !dismiss.empty() || !forget.empty() || listDecisions; }
  // Whether a scan keeps and reads results: with the content check, or when a store is named.
  bool UsesStore() const { return !noStore && (content || store.has_value()); }
};

// The longest time --content-timeout allows for one file: a day.
inline constexpr double kLongestContentTimeout = 86400;

// The options of the command line, or the exit code when there is nothing to scan: after
// --help or --version (written to stdout), or after a bad command line (the error and a
// pointer to --help on stderr).
std::variant<ScanOptions, ExitCode> ParseScanOptions(int argc, char** argv);

}  // namespace quillane
