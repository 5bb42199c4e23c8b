#include "ArchiveReader.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cwchar>
#include <vector>

#include "CodePage.h"
#include "Utf.h"

#ifndef _WIN32
#include <locale.h>
#endif

namespace quillane {
namespace {

constexpr size_t kReadPiece = size_t{64} << 10;

#ifndef _WIN32
// libarchive turns the names it reads into the thread's character set: UTF-8 while it works
// for this reader, whatever the program's locale, and without changing it for other threads.
class Utf8OnThisThread {
 public:
  Utf8OnThisThread() {
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8 != static_cast<locale_t>(0)) previous_ = uselocale(utf8);
  }
  ~Utf8OnThisThread() {
    if (previous_ != static_cast<locale_t>(0)) uselocale(previous_);
  }
  Utf8OnThisThread(const Utf8OnThisThread&) = delete;
  Utf8OnThisThread& operator=(const Utf8OnThisThread&) = delete;

 private:
  locale_t previous_ = static_cast<locale_t>(0);
};
#else
// On Windows libarchive gives every name in UTF-16 (EntryPath), whatever the code page.
struct Utf8OnThisThread {};
#endif

std::string EntryPath(archive_entry* entry) {
#ifdef _WIN32
  if (const wchar_t* wide = archive_entry_pathname_w(entry))
    return Utf16ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(wide), std::wcslen(wide)));
  // rar 5 keeps its names in UTF-8, which libarchive gives as they are.
  if (const char* utf8 = archive_entry_pathname_utf8(entry)) return utf8;
#endif
  const char* bytes = archive_entry_pathname(entry);
  return bytes ? ArchiveNameAsUtf8(bytes) : std::string();
}

// The formats and compressors read, and nothing else.
void SupportFormats(archive* reader, ContainerKind kind) {
  archive_read_support_filter_gzip(reader);
  archive_read_support_filter_bzip2(reader);
  archive_read_support_filter_xz(reader);
  archive_read_support_filter_zstd(reader);
  archive_read_support_format_tar(reader);
  if (kind == ContainerKind::CompressedStream) {
    // A compressed stream that holds no tar is one compressed file; one that holds nothing
    // (gzip keeps empty files too) holds no entry.
    archive_read_support_format_raw(reader);
    archive_read_support_format_empty(reader);
    return;
  }
  archive_read_support_format_zip(reader);
  archive_read_support_format_7zip(reader);
  archive_read_support_format_rar(reader);
  archive_read_support_format_rar5(reader);
#ifdef _WIN32
  // Zips without the UTF-8 mark were made in the code page of their maker's Windows, most
  // likely the program's language's.
  archive_read_set_format_option(reader, "zip", "hdrcharset", "CP936");
#endif
}

}  // namespace

// Zips made by the Windows shell and old tars do not say.
std::string ArchiveNameAsUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  thread_local CodePageConverter gbk(kAnsiCodePage);
  return Utf16ToUtf8(gbk.Decode(bytes));
}

struct ArchiveReader::State {
  archive* reader = archive_read_new();
  archive_entry* entry = nullptr;
  const ReadableFile* file = nullptr;
  uint64_t offset = 0;
  std::vector<uint8_t> buffer;
  bool failed = false;
  bool namesHidden = false;  // a rar 5 whose headers are encrypted

  ~State() { archive_read_free(reader); }

  // Ready to be opened on an archive whose first bytes are `head`; false when it cannot be.
  bool Prepare(ContainerKind kind, std::span<const uint8_t> head) {
    failed = reader == nullptr;
    if (failed) return false;
    namesHidden = Rar5HidesItsNames(head);
    SupportFormats(reader, kind);
    return true;
  }

  static la_ssize_t ReadFile(archive*, void* data, const void** at) {
    State& state = *static_cast<State*>(data);
    state.buffer.resize(kReadPiece);
    const long long count = state.file->ReadAt(
        state.offset, reinterpret_cast<char*>(state.buffer.data()), state.buffer.size());
    if (count < 0) return -1;
    state.offset += static_cast<uint64_t>(count);
    *at = state.buffer.data();
    return static_cast<la_ssize_t>(count);
  }

  static la_int64_t SeekFile(archive*, void* data, la_int64_t offset, int whence) {
    State& state = *static_cast<State*>(data);
    const uint64_t size = state.file->Size();
    int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<int64_t>(state.offset);
    if (whence == SEEK_END) base = static_cast<int64_t>(size);
    if (offset > 0 && base > INT64_MAX - offset) return ARCHIVE_FATAL;
    const int64_t target = base + offset;
    if (target < 0) return ARCHIVE_FATAL;
    state.offset = static_cast<uint64_t>(target);
    return target;
  }

  static la_int64_t SkipFile(archive*, void* data, la_int64_t request) {
    State& state = *static_cast<State*>(data);
    const uint64_t left = state.offset < state.file->Size() ? state.file->Size() - state.offset : 0;
    const uint64_t skipped = std::min<uint64_t>(left, static_cast<uint64_t>(request));
    state.offset += skipped;
    return static_cast<la_int64_t>(skipped);
  }
};

ArchiveReader::ArchiveReader(const ReadableFile& file, ContainerKind kind)
    : state_(std::make_unique<State>()) {
  const Utf8OnThisThread utf8;
  State& state = *state_;
  uint8_t head[32];
  const long long had = ReadFileStart(file, head, sizeof head);
  if (!state.Prepare(kind, {head, had > 0 ? static_cast<size_t>(had) : 0})) return;
  state.file = &file;
  archive_read_set_callback_data(state.reader, &state);
  archive_read_set_read_callback(state.reader, &State::ReadFile);
  archive_read_set_seek_callback(state.reader, &State::SeekFile);
  archive_read_set_skip_callback(state.reader, &State::SkipFile);
  state.failed = archive_read_open1(state.reader) != ARCHIVE_OK;
}

ArchiveReader::ArchiveReader(std::span<const uint8_t> bytes, ContainerKind kind)
    : state_(std::make_unique<State>()) {
  const Utf8OnThisThread utf8;
  State& state = *state_;
  if (!state.Prepare(kind, bytes)) return;
  state.failed = archive_read_open_memory(state.reader, bytes.data(), bytes.size()) != ARCHIVE_OK;
}

ArchiveReader::~ArchiveReader() = default;

ArchiveReader::Step ArchiveReader::Next(ArchiveEntry& entry) {
  State& state = *state_;
  if (state.failed) return state.namesHidden ? Step::Encrypted : Step::Unreadable;
  const Utf8OnThisThread utf8;
  const int result = archive_read_next_header(state.reader, &state.entry);
  if (result == ARCHIVE_EOF) return Step::End;
  if (result != ARCHIVE_OK && result != ARCHIVE_WARN) {
    state.failed = true;
    // 7z and rar 4 with encrypted headers stop at the first one, having said so.
    return archive_read_has_encrypted_entries(state.reader) > 0 || state.namesHidden
               ? Step::Encrypted
               : Step::Unreadable;
  }
  entry.path = EntryPath(state.entry);
  const auto type = archive_entry_filetype(state.entry);
  entry.folder = type == AE_IFDIR;
  entry.regular = type == AE_IFREG;
  entry.size.reset();
  if (archive_entry_size_is_set(state.entry) && archive_entry_size(state.entry) >= 0)
    entry.size = static_cast<uint64_t>(archive_entry_size(state.entry));
  entry.encrypted = archive_entry_is_data_encrypted(state.entry) != 0;
  return Step::Entry;
}

long long ArchiveReader::Read(uint8_t* buffer, size_t size) {
  State& state = *state_;
  if (state.failed) return -1;
  const Utf8OnThisThread utf8;
  const la_ssize_t count = archive_read_data(state.reader, buffer, size);
  if (count < 0) {
    // A damaged entry's contents end here; the next header may still be read when the damage
    // was only in this entry's data (ARCHIVE_WARN and ARCHIVE_RETRY leave the reader usable).
    if (count == ARCHIVE_FATAL) state.failed = true;
    return -1;
  }
  return count;
}

bool ArchiveReader::PassingOverUnpacks() const {
  if (state_->failed) return false;
  const int format = archive_format(state_->reader) & ARCHIVE_FORMAT_BASE_MASK;
  const bool seeks = format == ARCHIVE_FORMAT_ZIP || format == ARCHIVE_FORMAT_TAR;
  return !seeks || archive_filter_count(state_->reader) > 1;
}

bool ArchiveReader::SingleStream() const {
  return !state_->failed && archive_format(state_->reader) == ARCHIVE_FORMAT_RAW;
}

}  // namespace quillane
