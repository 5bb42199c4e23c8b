// Reading a keyword file and decrypting its lines into the signature list.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "CodePage.h"

namespace quillane {

// The keyword one line of a keyword file spells: DecryptHexLine of its characters, the bytes
// read in the ANSI code page `ansi`. `passBytes` is the pass phrase in that code page.
std::u16string DecryptKeywordLine(std::string_view hexLine, std::string_view passBytes,
                                  CodePageConverter& ansi);

// Reads the keyword file at `path` and decrypts each of its lines with `passPhrase`; returns
// the results, each followed by CR LF (an empty file gives the empty text). A line that does
// not decrypt (an empty one among them) gives an empty result, and its 1-based number is
// added to `undecryptedLines` when one is given. A line whose result holds a line break that
// leaves an empty piece when the text is split into entries (see KeywordPieces) has its
// number added to `lineBreakLines` when one is given. Throws std::system_error when the file
// cannot be opened or read.
std::u16string DecryptListFile(std::u16string_view passPhrase, const std::string& path,
                               std::vector<std::size_t>* undecryptedLines = nullptr,
                               std::vector<std::size_t>* lineBreakLines = nullptr);

// The entries one decrypted result gives once the loader has joined it with CR LF and split
// the text by the line rules: the result itself, or its pieces when it holds CR or LF ("a\n"
// gives "a" and "", "\n" gives "" and ""). Each line's pieces stand alone: the CR LF after it
// ends whatever break it holds.
std::vector<std::u16string> KeywordPieces(std::u16string_view keyword);

}  // namespace quillane
