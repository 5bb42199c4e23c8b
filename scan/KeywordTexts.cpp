/*
 * Appends keywords to one shared buffer, recording its length after each as that keyword's end.
 */
#include "KeywordTexts.h"

namespace quillane {

KeywordTexts::KeywordTexts(std::span<const std::u16string> keywords) {
  size_t units = 0;
  for (const std::u16string& keyword : keywords) units += keyword.size();
  // Room for the whole list is made first, so the Adds below never reallocate.
  Reserve(keywords.size(), units);
  for (const std::u16string& keyword : keywords) Add(keyword);
}

void KeywordTexts::Reserve(size_t keywords, size_t units) {
  ends_.reserve(ends_.size() + keywords);
  units_.reserve(units_.size() + units);
}

void KeywordTexts::Add(std::u16string_view keyword) {
  units_ += keyword;
  // Adding "ab" then "c" gives ends 2 and 3.
  ends_.push_back(units_.size());
}

void KeywordTexts::ShrinkToFit() {
  units_.shrink_to_fit();
  ends_.shrink_to_fit();
}

}  // namespace quillane
