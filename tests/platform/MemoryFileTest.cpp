#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "MemoryFile.h"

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

}  // namespace
}  // namespace quillane
