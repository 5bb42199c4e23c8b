#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Archives made in memory with libarchive's writer, for tests of the reading.
namespace archive_bytes {

struct Entry {
  std::string path;     // as stored, in UTF-8 unless the format is told otherwise
  std::string content;  // a regular file's; a path ending in '/' is a folder
};

// `format`: ARCHIVE_FORMAT_ZIP, _7ZIP, _TAR_PAX_RESTRICTED...; `filter`: ARCHIVE_FILTER_NONE,
// _GZIP, _BZIP2, _XZ, _ZSTD; `options`: libarchive's writer options ("zip:encryption=zipcrypt"
// with a `passphrase`, say).
inline std::string Make(int format, int filter, const std::vector<Entry>& entries,
                        const char* options = nullptr, const char* passphrase = nullptr) {
#ifdef _WIN32
  // libarchive writes names through the C runtime's character set too (a tar's header fails
  // without it): code page 936, which holds the tests' names, on this thread only.
  const int perThread = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
  const std::string previous = setlocale(LC_CTYPE, nullptr);
  setlocale(LC_CTYPE, ".936");
  struct Restore {
    std::string locale;
    int perThread;
    ~Restore() {
      setlocale(LC_CTYPE, locale.c_str());
      _configthreadlocale(perThread);
    }
  } restore{previous, perThread};
#else
  // libarchive writes names through the thread's character set: UTF-8 here.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  const locale_t previous = uselocale(utf8);
  struct Restore {
    locale_t locale;
    ~Restore() { uselocale(locale); }
  } restore{previous};
#endif
  archive* writer = archive_write_new();
  archive_write_set_format(writer, format);
  // Names in UTF-8 where the format can mark them so.
  if (format == ARCHIVE_FORMAT_ZIP)
    archive_write_set_format_option(writer, "zip", "hdrcharset", "UTF-8");
  archive_write_add_filter(writer, filter);
  if (options && archive_write_set_options(writer, options) != ARCHIVE_OK)
    throw std::runtime_error(archive_error_string(writer));
  if (passphrase) archive_write_set_passphrase(writer, passphrase);
  std::string bytes;
  auto write = [](archive*, void* data, const void* buffer, size_t size) -> la_ssize_t {
    static_cast<std::string*>(data)->append(static_cast<const char*>(buffer), size);
    return static_cast<la_ssize_t>(size);
  };
  archive_write_set_bytes_in_last_block(writer, 1);
  if (archive_write_open2(writer, &bytes, nullptr, write, nullptr, nullptr) != ARCHIVE_OK)
    throw std::runtime_error(archive_error_string(writer));
  for (const Entry& item : entries) {
    archive_entry* entry = archive_entry_new();
    // UTF-8 paths as such, whatever the locale; other bytes as they are (a zip then keeps them
    // without its UTF-8 mark, as the Windows shell's zips do).
#ifdef _WIN32
    // libarchive on Windows turns a UTF-8 name into UTF-16 through the code page, which holds
    // few of the names: it is given the UTF-16 itself.
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, item.path.c_str(), -1, nullptr, 0);
    if (length > 0) {
      std::wstring wide(static_cast<size_t>(length), L'\0');
      MultiByteToWideChar(CP_UTF8, 0, item.path.c_str(), -1, wide.data(), length);
      archive_entry_copy_pathname_w(entry, wide.c_str());
    } else {
      archive_entry_copy_pathname(entry, item.path.c_str());
    }
#else
    if (!archive_entry_update_pathname_utf8(entry, item.path.c_str()))
      archive_entry_copy_pathname(entry, item.path.c_str());
#endif
    const bool folder = !item.path.empty() && item.path.back() == '/';
    archive_entry_set_filetype(entry, folder ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(entry, folder ? 0755 : 0644);
    archive_entry_set_size(entry, folder ? 0 : static_cast<la_int64_t>(item.content.size()));
    archive_entry_set_mtime(entry, 1'600'000'000, 0);
    if (archive_write_header(writer, entry) != ARCHIVE_OK)
      throw std::runtime_error(archive_error_string(writer));
    if (!folder && !item.content.empty())
      archive_write_data(writer, item.content.data(), item.content.size());
    archive_entry_free(entry);
  }
  archive_write_close(writer);
  archive_write_free(writer);
  return bytes;
}

inline std::string Zip(const std::vector<Entry>& entries) {
  return Make(ARCHIVE_FORMAT_ZIP, ARCHIVE_FILTER_NONE, entries);
}

}  // namespace archive_bytes
