#pragma once

#include <string>

#include "KeywordList.h"

namespace quillane {

// Turns the plain list at `listPath`, read as `reading` says, into the keyword file
// `outPath`: each keyword's bytes in code page 936 encrypted with the folded pass phrase, one
// upper-case hex line each, CR LF line ends, no byte-order mark. Warns on stderr, naming the
// line, about each keyword whose blanks were trimmed and each empty keyword. The file is
// replaced whole or not at all (see ReplaceFile). Throws SigtoolError.
void BuildKeywordFile(const std::string& listPath, const std::string& outPath,
                      const std::u16string& passPhrase, ListReading reading);

// Prints the signature list the program would load from `filePath`, one entry per line in
// UTF-8, with a warning on stderr for each line that gives an empty entry, then the status
// text on stderr once the list is written. Throws SigtoolError.
void ListKeywordFile(const std::string& filePath, const std::u16string& passPhrase);

}  // namespace quillane
