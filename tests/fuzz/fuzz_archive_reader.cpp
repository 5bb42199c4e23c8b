// The archive reading on any bytes, one of two ways: the reader alone, entry by entry, or the
// walk of --archives over the bytes as a file on disk, archives and torrents inside it included.
// libarchive is the system's, uninstrumented: what is checked is our side of it, that every
// name comes out as UTF-8, no read says it gave more than asked, and the walk keeps to its
// depth and entry limits and to paths below the archive's, whatever the headers claim.

#include <string_view>

#include "ArchiveFormat.h"
#include "ArchiveReader.h"
#include "ArchiveWalk.h"
#include "FileMasks.h"
#include "FuzzSupport.h"
#include "MemoryFile.h"
#include "ScanHost.h"
#include "Utf.h"

namespace {

using namespace quillane;

// Work per input stays small whatever an entry unpacks to, so that an input that inflates is
// as quick as one that does not: the cost of a run is libarchive's decoding, nearly all of it.
constexpr size_t kReadPiece = 4096;
constexpr size_t kMostEntries = 64;
constexpr size_t kMostBytes = size_t{16} << 10;

// The walk's limits scaled down alike: the levels as they are, a budget of 64 KiB for an input
// of up to 4 KiB, which bombs of a few hundred bytes pass as the real ones pass theirs.
ArchiveLimits FuzzLimits() {
  ArchiveLimits limits;
  limits.deepest = 3;
  limits.ratio = 16;
  limits.leastBudget = uint64_t{64} << 10;
  limits.entries = 256;
  limits.largestContents = uint64_t{64} << 10;
  limits.largestInner = uint64_t{32} << 10;
  return limits;
}

void ReadEntries(std::span<const uint8_t> bytes, ContainerKind kind) {
  ArchiveReader reader(bytes, kind);
  ArchiveEntry entry;
  uint8_t piece[kReadPiece];
  size_t read = 0;
  for (size_t entries = 0; entries < kMostEntries; ++entries) {
    const ArchiveReader::Step step = reader.Next(entry);
    if (step != ArchiveReader::Step::Entry) {
      // Once the reader has said it cannot go on, it says so again rather than reading on.
      if (step != ArchiveReader::Step::End)
        FUZZ_CHECK(reader.Next(entry) != ArchiveReader::Step::Entry);
      return;
    }
    FUZZ_CHECK(IsValidUtf8(entry.path));
    FUZZ_CHECK(!(entry.folder && entry.regular));
    while (read < kMostBytes) {
      const long long count = reader.Read(piece, sizeof piece);
      FUZZ_CHECK(count <= static_cast<long long>(sizeof piece));
      if (count <= 0) break;
      read += static_cast<size_t>(count);
    }
  }
}

// A host that takes every entry for a hit and checks what the walk reports.
class CheckingHost : public ScanHost {
 public:
  CheckingHost(std::string_view archivePath, const ArchiveLimits& limits)
      : archivePath_(archivePath), limits_(limits) {}

  void ShowPath(std::u16string_view) override {}
  void ProcessMessages() override {}
  bool StopRequested() override { return false; }
  bool ContainsAnyKeyword(std::u16string_view) override { return true; }
  void ReportHit(const ScanFinding& finding) override {
    FUZZ_CHECK(finding.keywordHit);
    FUZZ_CHECK(!finding.inner.empty());
    FUZZ_CHECK(finding.inner.size() <= static_cast<size_t>(limits_.deepest));
    // The path shown is the archive's own, then each entry's: nothing an entry calls itself
    // takes it elsewhere.
    FUZZ_CHECK(finding.file.native.compare(0, archivePath_.size(), archivePath_) == 0);
    for (const std::string& inner : finding.inner) {
      FUZZ_CHECK(IsValidUtf8(inner));
      FUZZ_CHECK(!inner.empty() && inner.front() != '/');
    }
    ++hits_;
  }
  void WaitAfterFile() override {}
  void CountExaminedFile() override { ++examined_; }
  void ShowFileDone() override {}
  bool ReadsArchives() const override { return true; }
  void ArchiveRead(const ScanPath& archive) override { CheckItem(archive); }
  void ArchiveSkipped(const ScanPath& item, ArchiveSkip) override { CheckItem(item); }

  uint64_t Examined() const { return examined_; }
  uint64_t Hits() const { return hits_; }

 private:
  void CheckItem(const ScanPath& item) const {
    FUZZ_CHECK(item.native.compare(0, archivePath_.size(), archivePath_) == 0);
  }

  std::string_view archivePath_;
  const ArchiveLimits& limits_;
  uint64_t examined_ = 0;
  uint64_t hits_ = 0;
};

void Walk(std::span<const uint8_t> bytes, ContainerKind kind) {
  MemoryFileWriter writer;
  if (!writer.Append(bytes)) return;
  const ReadableFile file = writer.Finish();
  if (file.OpenError() != 0) return;
  static const FileMaskSet everything(u"*");
  const ArchiveLimits limits = FuzzLimits();
  const ScanPath path{"/fuzz/input.torrent", u"/fuzz/input.torrent"};
  CheckingHost host(path.native, limits);
  ArchiveWalk walk(host, everything, limits);
  FUZZ_CHECK(walk.Read(path, file, kind));
  // Every entry and torrent file counts against the limit, once.
  FUZZ_CHECK(host.Examined() <= limits.entries);
  FUZZ_CHECK(host.Hits() == host.Examined());
}

}  // namespace

// libarchive's readers each allocate tables of tens of kilobytes, a decompressor its window, and
// AddressSanitizer's quarantine of freed memory (256 MB by default) hands every one of them
// fresh pages: page faults took most of a run. A smaller quarantine still catches a use after
// free in one input. A window a header claims to be gigabytes is refused (null), as a system
// out of memory would, rather than taken for a finding of libFuzzer's malloc limit.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=4:allocator_may_return_null=1:max_allocation_size_mb=512";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const ContainerKind kind = SniffContainer(bytes.first(std::min(size, kContainerSniffBytes)));
  if (kind == ContainerKind::None) return 0;
  // One way or the other, by the input's length, which mutations change often: setting up
  // libarchive's reader and decompressor is most of a run, and twice would halve the runs. The
  // walk, which adds an in-memory file and its buffers to the reader, takes one input in four
  // (and every torrent, which only it reads).
  if (kind != ContainerKind::Bencoded && size % 4 != 1)
    ReadEntries(bytes, kind);
  else
    Walk(bytes, kind);
  return 0;
}
