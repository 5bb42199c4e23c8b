#include "FileReplacement.h"

#include <windows.h>
// windows.h names a Win32 call ReplaceFile too, as a macro that would rename ours.
#undef ReplaceFile

#include <csignal>
#include <mutex>
#include <random>

#include "SigtoolError.h"
#include "Wtf8.h"

namespace quillane {
namespace {

// The new file's path while it exists under its own name, for the console handler, which
// Windows runs on a thread of its own: read and written under the lock.
std::mutex pendingLock;
std::wstring pendingPath;

// Ctrl-C, Ctrl-Break or the console closing while the new file exists: the file is deleted
// (marked so while the writing thread still holds it open; it goes when the process ends) and
// the process ends at once with the status a shell gives for the signal, 130, 149 or 143, as
// quillane-scan's. The lock is never released: the writing thread cannot go on to the move.
BOOL WINAPI RemovePendingFile(DWORD event) {
  int signal = SIGTERM;  // the console closes, the user logs off, the system shuts down
  if (event == CTRL_C_EVENT) signal = SIGINT;
  if (event == CTRL_BREAK_EVENT) signal = 21;  // SIGBREAK
  pendingLock.lock();
  if (!pendingPath.empty()) DeleteFileW(pendingPath.c_str());
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(128 + signal));
  return TRUE;
}

std::wstring Wide(const std::string& path) {
  const std::u16string text = Utf16FromWtf8(path);
  return std::wstring(text.begin(), text.end());
}

// The system's words for the last error.
std::string LastErrorText() {
  const DWORD error = GetLastError();
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string message(reinterpret_cast<const char16_t*>(text), length);
  LocalFree(text);
  while (!message.empty() &&
         (message.back() == u'\n' || message.back() == u'\r' || message.back() == u'.'))
    message.pop_back();
  return message.empty() ? "error " + std::to_string(error) : Wtf8FromUtf16(message);
}

void RefuseAnythingButAFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  // When it cannot be examined, creating the new file beside it says why.
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  // A link (a reparse point) is replaced itself, like a symbolic link on Linux.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return;
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
    throw SigtoolError("will not replace " + path + ": it is not a regular file");
}

std::string FolderOf(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

// The file this tool made: removed again unless it was moved into place, also when a console
// event ends the tool meanwhile.
class NewFile {
 public:
  explicit NewFile(const std::string& target) {
    SetConsoleCtrlHandler(RemovePendingFile, TRUE);
    std::random_device random;
    // CREATE_NEW never opens an existing name; a name taken is tried again with another.
    // FILE_SHARE_DELETE lets the console handler delete it while it is open.
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 100 && file_ == INVALID_HANDLE_VALUE; ++attempt) {
      path_ = Wide(FolderOf(target) + ".quillane-sigtool-" + std::to_string(random()));
      {
        std::lock_guard lock(pendingLock);
        file_ = CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        error = GetLastError();
        if (file_ != INVALID_HANDLE_VALUE) pendingPath = path_;
      }
      if (file_ == INVALID_HANDLE_VALUE && error != ERROR_FILE_EXISTS) break;
    }
    if (file_ == INVALID_HANDLE_VALUE) {
      SetLastError(error);
      const std::string why = LastErrorText();
      path_.clear();
      SetConsoleCtrlHandler(RemovePendingFile, FALSE);
      throw SigtoolError("cannot write " + target + ": " + why);
    }
  }
  ~NewFile() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    {
      std::lock_guard lock(pendingLock);
      if (!path_.empty()) DeleteFileW(path_.c_str());
      pendingPath.clear();
    }
    SetConsoleCtrlHandler(RemovePendingFile, FALSE);
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Writes, flushes to the disk and closes; false when a step fails (GetLastError says why).
  bool Write(std::string_view content) {
    while (!content.empty()) {
      DWORD written = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(content.size(), 1 << 20));
      if (!WriteFile(file_, content.data(), chunk, &written, nullptr)) return false;
      content.remove_prefix(written);
    }
    if (!FlushFileBuffers(file_)) return false;
    const bool closed = CloseHandle(file_) != 0;
    file_ = INVALID_HANDLE_VALUE;
    return closed;
  }

  // Moves the file over `target` in one step; false when that fails. A console event that
  // comes meanwhile ends the tool after the move, with nothing to delete.
  bool MoveOver(const std::string& target) {
    const std::wstring wideTarget = Wide(target);
    DWORD error = ERROR_SUCCESS;
    {
      std::lock_guard lock(pendingLock);
      if (MoveFileExW(path_.c_str(), wideTarget.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        path_.clear();
        pendingPath.clear();
      } else {
        error = GetLastError();
      }
    }
    SetLastError(error);  // for the message; unlocking may have changed it
    return error == ERROR_SUCCESS;
  }

 private:
  std::wstring path_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

}  // namespace

void ReplaceFile(const std::string& path, std::string_view content) {
  RefuseAnythingButAFile(path);
  NewFile file(path);
  if (!file.Write(content) || !file.MoveOver(path))
    throw SigtoolError("cannot write " + path + ": " + LastErrorText());
}

}  // namespace quillane
