#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "CodePointTables.h"

namespace quillane {

// Stand-in for the system's Traditional-to-Simplified character mapping: a one-for-one table
// built once from OpenCC's character dictionary (first candidate of each entry). A mapping
// that would change the number of UTF-16 units is left out, so the length never changes.
class SimplifiedChineseMap {
 public:
  // The table of the installed dictionary; an identity table when it cannot be loaded.
  static const SimplifiedChineseMap& Installed();

  // The table of `pairs` (sorted by source); identity when there are none.
  explicit SimplifiedChineseMap(std::span<const CodePointPair> pairs);

  void MapInPlace(std::span<char16_t> text) const;
  bool IsLoaded() const { return loaded_; }
  size_t MappedCount() const { return mapped_; }

 private:
  std::u16string bmp_;                                        // indexed by unit: 65536 entries
  std::vector<std::pair<char32_t, char32_t>> supplementary_;  // sorted by source
  bool loaded_ = false;
  size_t mapped_ = 0;
};

}  // namespace quillane
