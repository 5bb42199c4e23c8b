/*
 * Opens a file for reading, or adopts a descriptor, and reads it in sequence or at an offset. Each
 * way in ends in Examine, which records either the open error or the file's kind, size and stamp.
 * The object owns its descriptor: moving hands it over, and destruction closes it. Win32 failures
 * are turned into errno values on the way.
 */
#include "ReadableFile.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "OpenFolderTable.h"
#include "SystemErrors.h"
#include "WideText.h"

namespace quillane {
namespace {

// 1970 began this many 100 ns steps after 1601. A file written 10,000,000 steps later gets
// 1,000,000,000 ns, one second.
constexpr int64_t kUnixEpochInFileTime = 116'444'736'000'000'000;

// Shared for writing and deleting too, as Explorer opens files: a scan must not stand in the
// way of the user's own work on the file.
int OpenWide(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    errno = ErrnoOfSystemError(GetLastError());
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
  // On success the descriptor owns the handle, and _close releases both; only a failed conversion
  // leaves the handle to be closed here.
  if (fd < 0) CloseHandle(file);
  return fd;
}

}  // namespace

ReadableFile::ReadableFile(const std::string& path) : fd_(OpenWide(WideFromWtf8(path))) {
  Examine();
}

// Windows lists folders by path: the folder's long path ("\\?\" form) and the name.
ReadableFile::ReadableFile(const FolderHandle& folder, const char* name)
    : fd_(OpenWide(OpenFolderTable::Instance().At(folder.Descriptor()).path + WideFromWtf8(name))) {
  Examine();
}

// Takes ownership of the descriptor. For a negative one errno must already hold the reason, as
// MemoryFileWriter::Finish arranges, because Examine copies it.
ReadableFile ReadableFile::Adopt(int descriptor) {
  ReadableFile file;
  file.fd_ = descriptor;
  file.Examine();
  return file;
}

// Must follow the open directly, since a failed open is known only by errno, which another call
// could overwrite.
void ReadableFile::Examine() {
  if (fd_ < 0) {
    openError_ = errno;
    return;
  }
  struct _stat64 st {};
  if (_fstat64(fd_, &st) != 0) {
    openError_ = errno;
    return;
  }
  openError_ = 0;
  regular_ = (st.st_mode & _S_IFMT) == _S_IFREG;
  size_ = static_cast<uint64_t>(st.st_size);
  // A failure here is not an open error: the file stays readable and stamp_ keeps its previous
  // value.
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileInformationByHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd_)), &information)) {
    const uint64_t written = uint64_t{information.ftLastWriteTime.dwHighDateTime} << 32 |
                             information.ftLastWriteTime.dwLowDateTime;
    stamp_ = {information.dwVolumeSerialNumber,
              uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow, size_,
              // From 1601 in 100 ns steps to nanoseconds since 1970, as on Linux.
              (static_cast<int64_t>(written) - kUnixEpochInFileTime) * 100};
  }
}

ReadableFile::~ReadableFile() { Close(); }

// The source is left with no descriptor and EBADF, so its destructor closes nothing and it reads
// as not open.
ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      openError_(std::exchange(other.openError_, EBADF)),
      regular_(std::exchange(other.regular_, false)),
      size_(std::exchange(other.size_, 0)),
      stamp_(std::exchange(other.stamp_, FileStamp{})) {}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept {
  // Without this check, assigning an object to itself would close its own descriptor.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    openError_ = std::exchange(other.openError_, EBADF);
    regular_ = std::exchange(other.regular_, false);
    size_ = std::exchange(other.size_, 0);
    stamp_ = std::exchange(other.stamp_, FileStamp{});
  }
  return *this;
}

void ReadableFile::Close() {
  if (fd_ >= 0) _close(fd_);
  fd_ = -1;
}

// One call asks for at most INT_MAX bytes, so a larger request can come back short.
long long ReadableFile::Read(char* buffer, size_t size) {
  return _read(fd_, buffer, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}

long long ReadableFile::ReadAt(uint64_t offset, char* buffer, size_t size) const {
  const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
  OVERLAPPED at{};
  // The offset travels in two halves: 0x100000002 becomes Offset 2 and OffsetHigh 1.
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD count = 0;
  const DWORD wanted = static_cast<DWORD>(size < INT_MAX ? size : INT_MAX);
  if (ReadFile(file, buffer, wanted, &count, &at)) return count;
  const DWORD error = GetLastError();
  // With an explicit offset, Windows reports a read at the end as an error; it becomes 0, the
  // usual end-of-file result.
  if (error == ERROR_HANDLE_EOF) return 0;
  errno = ErrnoOfSystemError(error);
  return -1;
}

}  // namespace quillane
