/*
 * Looks through the entries of an archive, compressed stream or torrent as if they were files
 * below it, and reports keyword hits and content verdicts to the host. Read resets the state for
 * one outer file, then ReadArchive passes entries to ReadEntry, which goes back to ReadArchive or
 * on to ReadTorrent for a container inside. PushEntry and PopEntry bracket each entry, because
 * Selects, Show and Examine work on the current path_. All depths share one byte budget and entry
 * count, so TooBig and Stopped end the whole walk, while an unreadable or encrypted inner archive
 * ends only its own level.
 */
#include "ArchiveWalk.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "ArchiveReader.h"
#include "ContentCheck.h"
#include "FolderScan.h"
#include "MemoryFile.h"
#include "TorrentNames.h"
#include "Unit_Tolvane_Function.h"
#include "Utf.h"

namespace quillane {
namespace {

// Also the most asked of a reader between two looks at a stop request.
constexpr size_t kPiece = size_t{64} << 10;

// Torrent files list names, and no more than this takes a million of them.
constexpr uint64_t kLargestTorrent = uint64_t{16} << 20;

// Only ASCII letters are folded, so the bytes of other UTF-8 characters compare as they are:
// "A.TORRENT" ends with ".torrent".
bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         std::equal(end.begin(), end.end(), text.end() - static_cast<ptrdiff_t>(end.size()),
                    [](char a, char b) {
                      const auto lower = [](char c) {
                        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                      };
                      return lower(a) == lower(b);
                    });
}

// Both separators count, since native paths and entry paths with '/' both come here. The result is
// a view into `path` and lives no longer than it.
std::string_view LastName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// An entry's path as a path below the archive: its pieces without the empty ones and ".", so
// that an absolute or doubled path shows as one; ".." stays as text, as nothing is resolved.
std::string RelativeEntryPath(std::string_view path) {
  std::string relative;
  size_t at = 0;
  // "/a//./b/" gives "a/b". The bound is inclusive, so a path ending in '/' takes one more turn
  // with an empty piece, which is dropped; `at` then passes the size and the loop ends.
  while (at <= path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view piece = path.substr(at, end - at);
    if (!piece.empty() && piece != ".") {
      if (!relative.empty()) relative += '/';
      relative.append(piece);
    }
    at = end + 1;
  }
  return relative;
}

// The one file of a compressed stream: the stream's own name without its compressor's suffix.
std::string StreamFileName(std::string_view streamPath) {
  std::string name(LastName(streamPath));
  for (std::string_view suffix : {".gz", ".bz2", ".xz", ".zst", ".tgz", ".tbz2", ".txz"}) {
    // The strict comparison keeps a stream called just ".gz" from ending up with an empty name.
    if (name.size() > suffix.size() && EndsWithIgnoringCase(name, suffix)) {
      name.resize(name.size() - suffix.size());
      // "logs.tgz" becomes "logs.tar", where "notes.txt.gz" simply becomes "notes.txt".
      if (suffix.size() == 4 && suffix[1] == 't') name += ".tar";
      return name;
    }
  }
  // Without a known suffix the file would bear the same name as its stream; the "~" tells them
  // apart.
  return name + "~";
}

// A product past 64 bits becomes the largest value instead of wrapping to a small one: 2^40 times
// 2^30 would wrap to 64.
uint64_t SaturatingProduct(uint64_t a, uint64_t b) {
  if (a != 0 && b > std::numeric_limits<uint64_t>::max() / a)
    return std::numeric_limits<uint64_t>::max();
  return a * b;
}

}  // namespace

ArchiveWalk::ArchiveWalk(ScanHost& host, const FileMaskSet& masks, ArchiveLimits limits)
    : host_(host), masks_(masks), limits_(limits), piece_(kPiece) {}

// False only when the scan was stopped; skipped archives are reported to the host and still return
// true. `file` must stay open throughout, as archive_ points to it for judging contents.
bool ArchiveWalk::Read(const ScanPath& path, const ReadableFile& file, ContainerKind kind) {
  checker_ = host_.ChecksContent() ? host_.ContentCheckFor(path) : nullptr;
  archive_ = &file;
  // With a ratio of 100, a 2 MiB file may unpack to 200 MiB; leastBudget keeps tiny files from
  // getting next to nothing.
  budget_ = std::max(SaturatingProduct(file.Size(), limits_.ratio), limits_.leastBudget);
  unpacked_ = 0;
  entries_ = 0;
  path_ = path;
  inner_.clear();
  lengths_.clear();
  Outcome outcome = Outcome::Done;
  if (kind == ContainerKind::Bencoded) {
    // The bencoded mark is weak: any text starting like "d8:" passes. Failures are therefore
    // reported only for files that call themselves torrents.
    const bool named = EndsWithIgnoringCase(path.native, ".torrent");
    std::vector<uint8_t> bytes;
    if (file.Size() > kLargestTorrent) {
      if (named) host_.ArchiveSkipped(path, ArchiveSkip::TooBig);
    } else if (!ReadFileStart(file, bytes, static_cast<size_t>(file.Size()))) {
      if (named) host_.ArchiveSkipped(path, ArchiveSkip::Unreadable);
    } else {
      outcome = ReadTorrent(bytes, path.native);
    }
  } else {
    ArchiveReader reader(file, kind);
    outcome = ReadArchive(reader, 1);
  }
  // The limits belong to the outer file, so it is named here even when an entry deep inside ran
  // over them.
  if (outcome == Outcome::TooBig) host_.ArchiveSkipped(path, ArchiveSkip::TooBig);
  return outcome != Outcome::Stopped;
}

// `depth` is 1 for the outer file and grows by one with each archive inside. An archive that
// cannot be read on still gives Done, so that the one around it continues with its next entry.
ArchiveWalk::Outcome ArchiveWalk::ReadArchive(ArchiveReader& reader, size_t depth) {
  ArchiveEntry entry;
  for (;;) {
    if (Stopped()) return Outcome::Stopped;
    switch (reader.Next(entry)) {
      case ArchiveReader::Step::End:
        host_.ArchiveRead(path_);
        return Outcome::Done;
      case ArchiveReader::Step::Encrypted:
        host_.ArchiveSkipped(path_, ArchiveSkip::Encrypted);
        return Outcome::Done;
      case ArchiveReader::Step::Unreadable:
        host_.ArchiveSkipped(path_, ArchiveSkip::Unreadable);
        return Outcome::Done;
      case ArchiveReader::Step::Entry:
        break;
    }
    // Folders count too, as do names in torrents, so a huge list of either ends the walk. A limit
    // of 1000 lets the 1000th through and stops at the next.
    if (++entries_ > limits_.entries) return Outcome::TooBig;
    if (entry.folder) continue;
    std::string relative =
        reader.SingleStream() ? StreamFileName(path_.native) : RelativeEntryPath(entry.path);
    if (relative.empty()) continue;
    PushEntry(relative);
    const Outcome outcome = ReadEntry(reader, entry, depth);
    // Popped before the outcome is looked at, so that path_ is that of the enclosing archive again
    // on every way out.
    PopEntry();
    if (outcome != Outcome::Done) return outcome;
    // A lone compressed file has no second entry, and asking for one would unpack its rest.
    if (reader.SingleStream()) {
      host_.ArchiveRead(path_);
      return Outcome::Done;
    }
  }
}

ArchiveWalk::Outcome ArchiveWalk::ReadEntry(ArchiveReader& reader, const ArchiveEntry& entry,
                                            size_t depth) {
  // A view into the last string of inner_, which a later PushEntry may move: it must not be used
  // once the walk has gone down into this entry.
  const std::string_view name = LastName(inner_.back());
  const bool examined = Selects(name);
  if (examined && !Show()) return Outcome::Stopped;
  if (!entry.regular) return Examine(examined, std::nullopt) ? Outcome::Done : Outcome::Stopped;
  if (entry.encrypted) {
    host_.ArchiveSkipped(path_, ArchiveSkip::Encrypted);
    return Examine(examined, std::nullopt) ? Outcome::Done : Outcome::Stopped;
  }

  // The first bytes say what the entry is, whatever its name.
  std::vector<uint8_t> head;
  enum class Fill { Done, Failed, TooBig, Larger, Stopped };
  uint64_t taken = 0;
  // `cap` bounds the entry as a whole, since `taken` already holds the bytes read for `head`. The
  // budget is checked first, so an entry passing both gives TooBig, which ends the walk, and not
  // Larger, which gives up only this entry's contents. The sink sees each piece only until the
  // next read overwrites it.
  const auto unpack = [&](uint64_t cap, const std::function<bool(std::span<const uint8_t>)>& sink) {
    for (;;) {
      if (Stopped()) return Fill::Stopped;
      const long long count = reader.Read(piece_.data(), piece_.size());
      if (count < 0) return Fill::Failed;
      if (count == 0) return Fill::Done;
      taken += static_cast<uint64_t>(count);
      if (!Counted(static_cast<uint64_t>(count))) return Fill::TooBig;
      if (taken > cap) return Fill::Larger;
      if (!sink({piece_.data(), static_cast<size_t>(count)})) return Fill::Failed;
    }
  };
  Fill fill = Fill::Done;
  while (head.size() < kContainerSniffBytes) {
    if (Stopped()) return Outcome::Stopped;
    const long long count = reader.Read(piece_.data(), piece_.size());
    if (count < 0) fill = Fill::Failed;
    if (count <= 0) break;
    taken += static_cast<uint64_t>(count);
    if (!Counted(static_cast<uint64_t>(count))) return Outcome::TooBig;
    head.insert(head.end(), piece_.begin(), piece_.begin() + count);
  }
  // True only when the entry ended before 512 bytes. One read may bring far more, so a complete
  // entry of 4000 bytes is not `whole`; the next unpack then simply finds its end.
  const bool whole = fill == Fill::Done && head.size() < kContainerSniffBytes;

  std::optional<ContentVerdict> verdict;
  // Content goes before containers: an entry recognised here is judged and never opened as an
  // archive.
  const ContentKind kind = checker_ && !head.empty() ? SniffContent(head) : ContentKind::None;
  ContainerKind container =
      kind == ContentKind::None && !head.empty() ? SniffContainer(head) : ContainerKind::None;
  if (container == ContainerKind::Bencoded && !EndsWithIgnoringCase(name, ".torrent") &&
      (entry.size.value_or(0) > kLargestTorrent))
    container = ContainerKind::None;
  std::vector<uint8_t> inner;

  if (kind != ContentKind::None) {
    verdict.emplace();
    verdict->kind = kind;
    // A declared size saves unpacking for nothing; an entry that declares none, or too little, is
    // caught by the cap below.
    if (entry.size.value_or(0) > limits_.largestContents) {
      verdict->status = ContentStatus::TooBig;
    } else {
      MemoryFileWriter writer;
      writer.Append(head);
      if (!whole && fill == Fill::Done)
        fill = unpack(limits_.largestContents,
                      [&](std::span<const uint8_t> bytes) { return writer.Append(bytes); });
      if (fill == Fill::Stopped) return Outcome::Stopped;
      if (fill == Fill::TooBig) return Outcome::TooBig;
      if (fill == Fill::Larger) {
        verdict->status = ContentStatus::TooBig;
      } else if (fill == Fill::Failed) {
        verdict->status = ContentStatus::Undecodable;
      } else {
        const ReadableFile contents = writer.Finish();
        if (contents.OpenError() != 0) {
          verdict->status = ContentStatus::Unreadable;
        } else {
          std::string key;
          // The entry paths from the outside in, joined by a null character because '/' occurs
          // within them: "a/b" as one entry and "b" inside "a" get different keys.
          for (size_t i = 0; i < inner_.size(); ++i) (i == 0 ? key : key += '\0') += inner_[i];
          verdict = checker_->JudgeContained(contents, kind, *archive_, key, [this] {
            host_.ProcessMessages();
            return !host_.StopRequested();
          });
          // No verdict means the judging was broken off by a stop, not that nothing was found.
          if (!verdict) return Outcome::Stopped;
        }
      }
    }
  } else if (container != ContainerKind::None) {
    // With `deepest` at 3, an archive found among the entries at depth 3 is not opened, though its
    // own name is still examined below.
    if (static_cast<int>(depth) >= limits_.deepest) {
      if (container != ContainerKind::Bencoded) host_.ArchiveSkipped(path_, ArchiveSkip::TooDeep);
      container = ContainerKind::None;
    } else {
      const uint64_t cap =
          container == ContainerKind::Bencoded ? kLargestTorrent : limits_.largestInner;
      inner = std::move(head);
      if (!whole && fill == Fill::Done)
        fill = unpack(cap, [&](std::span<const uint8_t> bytes) {
          inner.insert(inner.end(), bytes.begin(), bytes.end());
          return true;
        });
      if (fill == Fill::Stopped) return Outcome::Stopped;
      if (fill == Fill::TooBig) return Outcome::TooBig;
      // Too large or damaged, the inner container is not opened, but the entry itself is still
      // examined by name.
      if (fill != Fill::Done) {
        if (container != ContainerKind::Bencoded)
          host_.ArchiveSkipped(
              path_, fill == Fill::Larger ? ArchiveSkip::TooBig : ArchiveSkip::Unreadable);
        container = ContainerKind::None;
        inner = {};
      }
    }
  }
  // What is left of the entry is passed over. Where that means unpacking it, it is unpacked
  // here, piece by piece, so that a stop or the budget ends it; elsewhere the bytes it declares
  // count as unpacked, so that a bomb is left before its first byte. A zip entry that declares
  // no size (written as a stream, read without the zip's directory) is unpacked to be passed
  // over too, where no seek can pass it. Nothing comes after the one file of a lone compressed
  // stream: its rest is never unpacked.
  const bool unpacksToPass = !reader.SingleStream() && (reader.PassingOverUnpacks() || !entry.size);
  if (fill == Fill::Done && !whole && unpacksToPass) {
    fill =
        unpack(std::numeric_limits<uint64_t>::max(), [](std::span<const uint8_t>) { return true; });
    if (fill == Fill::Stopped) return Outcome::Stopped;
    if (fill == Fill::TooBig) return Outcome::TooBig;
  } else if (entry.size && *entry.size > taken && !Counted(*entry.size - taken)) {
    // What was read is already counted, so only the remainder is added: 1,000,000 declared bytes
    // with 65,536 read add 934,464.
    return Outcome::TooBig;
  }

  // Examined before going down, so an inner archive is reported ahead of its own entries.
  if (!Examine(examined, std::move(verdict))) return Outcome::Stopped;
  if (container == ContainerKind::None) return Outcome::Done;
  if (container == ContainerKind::Bencoded) return ReadTorrent(inner, name);
  ArchiveReader innerReader(std::span<const uint8_t>(inner), container);
  return ReadArchive(innerReader, depth + 1);
}

// A torrent holds only names, so its files are examined by path alone, without a verdict. `name`
// is used only before the first PushEntry, which may invalidate it.
ArchiveWalk::Outcome ArchiveWalk::ReadTorrent(std::span<const uint8_t> bytes,
                                              std::string_view name) {
  const std::optional<TorrentNames> names = ReadTorrentNames(bytes);
  if (!names) {
    if (EndsWithIgnoringCase(name, ".torrent"))
      host_.ArchiveSkipped(path_, ArchiveSkip::Unreadable);
    return Outcome::Done;
  }
  host_.ArchiveRead(path_);
  // A torrent of several files keeps them in a folder of its name.
  std::vector<std::string> files;
  if (names->files.empty()) {
    files.push_back(names->name);
  } else {
    for (const std::string& file : names->files)
      files.push_back(names->name.empty() ? file : names->name + '/' + file);
  }
  for (const std::string& file : files) {
    if (++entries_ > limits_.entries) return Outcome::TooBig;
    // Folder and file are joined before decoding, so both are read in the same character set.
    const std::string relative = RelativeEntryPath(ArchiveNameAsUtf8(file));
    if (relative.empty()) continue;
    PushEntry(relative);
    const bool examined = Selects(LastName(relative));
    const bool going = (!examined || Show()) && Examine(examined, std::nullopt);
    PopEntry();
    if (!going) return Outcome::Stopped;
  }
  return Outcome::Done;
}

// Masks not decided by name look at the full path, so the entry must have been pushed first.
bool ArchiveWalk::Selects(std::string_view name) const {
  return masks_.DecidedByName() ? masks_.NameMatches(name) : masks_.Matches(path_.text);
}

// False when a stop was requested, the path shown having been cleared.
bool ArchiveWalk::Show() {
  host_.ShowPath(path_.text);
  host_.ProcessMessages();
  if (!host_.StopRequested()) return true;
  host_.ShowPath({});
  return false;
}

// An entry the masks leave out is reported only for its verdict, without a keyword search, a wait
// or being counted as examined.
bool ArchiveWalk::Examine(bool examined, std::optional<ContentVerdict> verdict) {
  if (!examined && !verdict) return true;
  ScanFinding finding{path_, false, std::move(verdict), inner_};
  if (!examined) {
    host_.ReportHit(finding);
    host_.ShowFileDone();
    return true;
  }
  folded_.clear();
  // The whole path is searched, so a keyword in the outer file's name or folders makes a hit of
  // every selected entry.
  AppendSimplifiedChinese(path_.text, folded_);
  finding.keywordHit = host_.ContainsAnyKeyword(folded_);
  if (finding.keywordHit || finding.content) host_.ReportHit(finding);
  host_.WaitAfterFile();
  host_.CountExaminedFile();
  host_.ShowFileDone();
  return true;
}

// Both old lengths are kept, as UTF-8 bytes and UTF-16 units differ in number, and PopEntry takes
// them back in reverse order. inner_ keeps the path with '/', while path_ gets the platform's
// separator.
void ArchiveWalk::PushEntry(std::string_view entryPath) {
  lengths_.push_back(path_.native.size());
  lengths_.push_back(path_.text.size());
  inner_.emplace_back(entryPath);
  std::string native(entryPath);
  std::replace(native.begin(), native.end(), '/', kFolderSeparator);
  path_.native += kFolderSeparator;
  path_.native += native;
  path_.text.push_back(static_cast<char16_t>(kFolderSeparator));
  AppendUtf8AsUtf16(native, path_.text);
}

void ArchiveWalk::PopEntry() {
  path_.text.resize(lengths_.back());
  lengths_.pop_back();
  path_.native.resize(lengths_.back());
  lengths_.pop_back();
  inner_.pop_back();
}

bool ArchiveWalk::Stopped() {
  host_.ProcessMessages();
  return host_.StopRequested();
}

// Adds to the total of all depths and tells whether it is still within the budget; reaching it
// exactly is allowed. The sum saturates, since a wrapped one would look small and let a huge
// declared size pass.
bool ArchiveWalk::Counted(uint64_t bytes) {
  unpacked_ = bytes > std::numeric_limits<uint64_t>::max() - unpacked_
                  ? std::numeric_limits<uint64_t>::max()
                  : unpacked_ + bytes;
  return unpacked_ <= budget_;
}

}  // namespace quillane
