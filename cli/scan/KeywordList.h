#pragma once

#include <string_view>

#include "KeywordTexts.h"
#include "ScanOptions.h"

namespace quillane {

// The signature list the options ask for: the plain list of --keywords, the keyword file of
// --database, or the keyword file beside the program. Throws ScanFailure when the file is
// missing or cannot be read; warns on stderr about empty keywords of a plain list and about
// each line of a keyword file that gives an empty keyword.
KeywordTexts LoadKeywords(const ScanOptions& options);

// A plain list's lines as keywords: split at "\n" (a "\r" before it belongs to the line
// break), a UTF-8 byte-order mark dropped, empty lines kept, no line after a final break.
KeywordTexts SplitKeywordLines(std::string_view text);

}  // namespace quillane
