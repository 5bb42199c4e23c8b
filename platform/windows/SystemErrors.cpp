/*
 * Translates Win32 error codes to errno values with one switch. Several codes share a value, so
 * the original cannot be recovered from the result.
 */
#include "SystemErrors.h"

#include <cerrno>

namespace quillane {

int ErrnoOfSystemError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    // A drive that is not ready counts as a missing path, like an unknown drive or share.
    case ERROR_NOT_READY:
      return ENOENT;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_CANT_RESOLVE_FILENAME:  // a chain of links too long, or a loop
      return ELOOP;
    case ERROR_ACCESS_DENIED:
    // A file held open or locked by someone else reads as a refused permission.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
      return ENOSPC;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_OPERATION_ABORTED:  // a blocked write cancelled by a stop (CancelSynchronousIo)
      return EINTR;
    // Codes not listed become a general I/O error, so no failure turns into 0.
    default:
      return EIO;
  }
}

}  // namespace quillane
