#pragma once

#include <string>
#include <string_view>

#include "CodePage.h"
#include "KeywordList.h"

namespace quillane {

// Turns the keywords of a plain list into lines of a keyword file, refusing every keyword the
// program would not load back exactly as written.
class KeywordLineMaker {
 public:
  explicit KeywordLineMaker(std::u16string_view passPhrase);

  // The encrypted line for `keyword` of the list at `listPath`. Throws SigtoolError naming the
  // list, the line and the reason when the keyword cannot be kept: not UTF-8, a character
  // code page 936 lacks, a carriage return or NUL (they end a keyword in the file), an
  // invisible (default-ignorable) character, which the code page conversion drops.
  std::string LineFor(const PlainKeyword& keyword, const std::string& listPath);

 private:
  CodePageConverter ansi_;
  std::string passBytes_;
};

}  // namespace quillane
