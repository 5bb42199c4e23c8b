#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ArchiveFormat.h"
#include "ArchiveReader.h"
#include "ContentVerdict.h"
#include "FileMasks.h"
#include "ReadableFile.h"
#include "ScanHost.h"

namespace quillane {

class ContentChecker;

// What is read of an archive, whatever it says of itself.
struct ArchiveLimits {
  // Archives inside archives are opened this many levels deep, the file on disk the first.
  int deepest = 3;
  // Unpacking stops once it passes both this many times the archive's own size...
  uint64_t ratio = 100;
  // ...and this many bytes: what no honest archive of that size holds.
  uint64_t leastBudget = uint64_t{1} << 30;
  uint64_t entries = 100'000;
  // An entry's contents are judged up to this size.
  uint64_t largestContents = uint64_t{512} << 20;
  // Archives and torrents inside archives are unpacked into memory up to this size.
  uint64_t largestInner = uint64_t{128} << 20;
};

// The names an archive or a torrent holds, and with the content check the pictures and videos
// inside, reported to the host as the folder walk reports files: an entry the masks select by
// its name is an examined file whose path is the archive's path, the system's separator and
// the entry's path; its contents are judged whatever its name. Archives inside archives are
// read the same way; nothing is ever written to disk.
class ArchiveWalk {
 public:
  ArchiveWalk(ScanHost& host, const FileMaskSet& masks, ArchiveLimits limits = {});

  // Reads the archive or torrent `file` at `path` on disk, whose first bytes said `kind`.
  // False when a stop came first.
  bool Read(const ScanPath& path, const ReadableFile& file, ContainerKind kind);

 private:
  enum class Outcome { Done, Stopped, TooBig };

  Outcome ReadArchive(ArchiveReader& reader, size_t depth);
  // `name`: the torrent's own, from which a torrent that does not parse is told from a file
  // that only looked like one.
  Outcome ReadTorrent(std::span<const uint8_t> bytes, std::string_view name);
  Outcome ReadEntry(ArchiveReader& reader, const ArchiveEntry& entry, size_t depth);
  // Whether the masks select the entry in path_, whose name is `name`.
  bool Selects(std::string_view name) const;
  // The first steps of an entry the masks select: shown, the host served; false on a stop.
  bool Show();
  // The steps of an entry the masks select or the content check judged, whose path is in path_.
  bool Examine(bool examined, std::optional<ContentVerdict> verdict);
  void PushEntry(std::string_view entryPath);
  void PopEntry();
  bool Stopped();
  // Adds unpacked bytes; false once they pass the budget.
  bool Counted(uint64_t bytes);

  ScanHost& host_;
  const FileMaskSet& masks_;
  const ArchiveLimits limits_;
  ContentChecker* checker_ = nullptr;
  const ReadableFile* archive_ = nullptr;  // on disk: verdicts are kept by its identity
  uint64_t budget_ = 0;             // of unpacked bytes, for the archive on disk and all inside it
  uint64_t unpacked_ = 0;           // so far
  uint64_t entries_ = 0;            // so far, at every level
  ScanPath path_;                   // of the entry being read
  std::vector<std::string> inner_;  // its path in each archive, the outermost first
  std::vector<size_t> lengths_;     // of path_'s native and text forms before each entry
  std::u16string folded_;
  std::vector<uint8_t> piece_;
};

}  // namespace quillane
