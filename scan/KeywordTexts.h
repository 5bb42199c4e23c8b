#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// A signature list held as one buffer of UTF-16 units and the place where each keyword ends:
// two blocks of memory however long the list, where a vector of strings takes one block and
// a string header per keyword. What the terminal scan keeps of a list of a million keywords.
class KeywordTexts {
 public:
  KeywordTexts() = default;
  explicit KeywordTexts(std::span<const std::u16string> keywords);

  // Room for `keywords` more keywords of `units` units in all.
  void Reserve(size_t keywords, size_t units);
  void Add(std::u16string_view keyword);
  // Hands back the room that adding one keyword after another left unused.
  void ShrinkToFit();

  size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::u16string_view operator[](size_t i) const {
    const size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::u16string_view(units_).substr(begin, ends_[i] - begin);
  }

 private:
  std::u16string units_;      // every keyword, one after the other
  std::vector<size_t> ends_;  // where each keyword ends in units_
};

}  // namespace quillane
