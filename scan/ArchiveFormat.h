#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quillane {

// What a file's first bytes say about the names it holds: an archive (zip, 7z, rar, tar), a
// stream one of the compressors of tar made (gzip, bzip2, xz, zstd: a compressed tar, or one
// compressed file), a bencoded dictionary (perhaps a torrent), or none of them.
enum class ContainerKind { None, Archive, CompressedStream, Bencoded };

// How many first bytes SniffContainer needs to see: tar's mark lies at 257.
inline constexpr size_t kContainerSniffBytes = 512;

ContainerKind SniffContainer(std::span<const uint8_t> firstBytes);

// Whether the first bytes are a rar 5 archive whose first header is the one that encrypts
// every header after it: its names are hidden (libarchive only says it cannot read it).
bool Rar5HidesItsNames(std::span<const uint8_t> firstBytes);

// Why an archive, or one entry's contents, was passed over.
enum class ArchiveSkip {
  TooBig,      // unpacked, it passes what any honest archive of its size holds, or an entry would
  TooDeep,     // an archive inside archives more levels deep than are opened
  Encrypted,   // its names or this entry's contents are encrypted
  Unreadable,  // truncated, corrupt, in a form not read, or the file could not be read
};
inline constexpr size_t kArchiveSkipCount = 4;
inline constexpr ArchiveSkip kArchiveSkipReasons[] = {
    ArchiveSkip::TooBig, ArchiveSkip::TooDeep, ArchiveSkip::Encrypted, ArchiveSkip::Unreadable};

// The names the summaries and --json give the reasons.
std::string_view ArchiveSkipName(ArchiveSkip reason);

}  // namespace quillane
