#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "MemoryFile.h"

#ifdef _WIN32
#include <windows.h>
#include <io.h>

#include <iterator>
#include <string>
#else
#include <unistd.h>
#endif

namespace quillane {
namespace {

std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 131 + i / 251) & 0xff);
  return bytes;
}

std::vector<uint8_t> ReadAll(ReadableFile& file) {
  std::vector<uint8_t> bytes;
  char buffer[7000];
  for (;;) {
    const long long count = file.Read(buffer, sizeof buffer);
    if (count <= 0) {
      EXPECT_EQ(count, 0);
      return bytes;
    }
    bytes.insert(bytes.end(), buffer, buffer + count);
  }
}

// Appended in uneven pieces, read back whole from the start and at an offset.
TEST(MemoryFileTest, HoldsWhatWasAppended) {
  for (const size_t size : {size_t{0}, size_t{1}, size_t{4096}, size_t{(3 << 20) + 17}}) {
    SCOPED_TRACE(size);
    const std::vector<uint8_t> bytes = Pattern(size);
    MemoryFileWriter writer;
    for (size_t at = 0; at < size;) {
      const size_t piece = std::min<size_t>(size - at, 1 + at % 65'537);
      ASSERT_TRUE(writer.Append({bytes.data() + at, piece}));
      at += piece;
    }
    ReadableFile file = writer.Finish();
    ASSERT_EQ(file.OpenError(), 0);
    EXPECT_TRUE(file.IsRegularFile());
    EXPECT_EQ(file.Size(), size);
    EXPECT_EQ(ReadAll(file), bytes);
    if (size > 10) {
      char middle[4];
      ASSERT_EQ(file.ReadAt(size / 2, middle, sizeof middle), 4);
      EXPECT_EQ(static_cast<uint8_t>(middle[0]), bytes[size / 2]);
    }
  }
}

// What is handed on reads as a file of its own and cannot be written: not by this side, and not
// by the worker it is passed to, which gets the same rights.
TEST(MemoryFileTest, WhatIsHandedOnCannotBeChanged) {
  const std::vector<uint8_t> bytes = Pattern(5000);
  MemoryFileWriter writer;
  ASSERT_TRUE(writer.Append(bytes));
  ReadableFile file = writer.Finish();
  ASSERT_EQ(file.OpenError(), 0);
  // Where a file lives tells it from another, as for a file in a folder.
  EXPECT_NE(file.Stamp().inode, 0u);
#ifdef _WIN32
  DWORD written = 0;
  EXPECT_FALSE(WriteFile(reinterpret_cast<HANDLE>(_get_osfhandle(file.Descriptor())), "x", 1,
                         &written, nullptr));
#else
  EXPECT_EQ(write(file.Descriptor(), "x", 1), -1);
#endif
  EXPECT_EQ(ReadAll(file), bytes);
}

#ifdef _WIN32
// Windows has no file without a name: its name, in the user's temporary folder, opens for no
// one else while the file is held, and is gone once the file is closed.
TEST(MemoryFileTest, ItsNameOpensForNoOneAndGoesWithIt) {
  std::wstring path;
  {
    MemoryFileWriter writer;
    ASSERT_TRUE(writer.Append(Pattern(100)));
    ReadableFile file = writer.Finish();
    ASSERT_EQ(file.OpenError(), 0);
    wchar_t name[MAX_PATH * 2];
    const DWORD length =
        GetFinalPathNameByHandleW(reinterpret_cast<HANDLE>(_get_osfhandle(file.Descriptor())), name,
                                  std::size(name), FILE_NAME_NORMALIZED);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, std::size(name));
    path.assign(name, length);
    for (const DWORD access : {DWORD{GENERIC_READ}, DWORD{GENERIC_WRITE}, DWORD{DELETE}}) {
      SCOPED_TRACE(access);
      const HANDLE other =
          CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      EXPECT_EQ(other, INVALID_HANDLE_VALUE);
      if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
    }
  }
  EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
}
#endif

}  // namespace
}  // namespace quillane
