#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "ArchiveFormat.h"
#include "ReadableFile.h"

namespace quillane {

// A name an archive or a torrent gives without saying its character set, in UTF-8: as it is when
// it is UTF-8, else read in code page 936, the program's language's (what a Chinese-language
// Windows writes); bytes that make no text there become U+FFFD.
std::string ArchiveNameAsUtf8(std::string_view bytes);

// One entry of an archive, as its header describes it.
struct ArchiveEntry {
  // Its path in the archive in UTF-8, pieces joined by '/', as the archive gives it: names a
  // zip made on a Chinese-language Windows keeps in code page 936 are read as such, and bytes
  // that make no text become U+FFFD. Nothing is resolved: "..", leading separators and the
  // like are text like any other.
  std::string path;
  bool regular = false;  // a file with contents, not a folder, a link or a device
  bool folder = false;
  std::optional<uint64_t> size;  // as its header declares it
  bool encrypted = false;        // its contents cannot be read without a password
};

// The entries of one archive, or of one compressed stream (a compressed tar, or a single
// compressed file, shown as one entry named "data"), read by libarchive one after the other,
// from a file on disk or from bytes in memory. Nothing is ever written anywhere.
class ArchiveReader {
 public:
  // `file` must stay open while the reader lives; it is read at offsets of the reader's own.
  ArchiveReader(const ReadableFile& file, ContainerKind kind);
  // `bytes` must outlive the reader.
  ArchiveReader(std::span<const uint8_t> bytes, ContainerKind kind);
  ~ArchiveReader();
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  enum class Step {
    Entry,      // `entry` holds the next entry
    End,        // no more entries
    Encrypted,  // the archive hides its names (7z or rar with encrypted headers)
    Unreadable  // truncated, corrupt, or in no form read here
  };
  Step Next(ArchiveEntry& entry);
  // Reads up to `size` bytes of the current entry's contents: how many, 0 at their end, -1 when
  // they cannot be read.
  long long Read(uint8_t* buffer, size_t size);
  // Whether the entries come from one compressed stream that is no archive (their one entry's
  // name is then made up).
  bool SingleStream() const;
  // Whether passing over an entry's contents means unpacking them (a compressed tar, 7z, rar),
  // rather than seeking past them (zip, tar).
  bool PassingOverUnpacks() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quillane
