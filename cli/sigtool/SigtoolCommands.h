#pragma once

#include <stdexcept>
#include <string>

namespace quillane {

// A failure the tool reports in one line on stderr before it exits with 2.
class SigtoolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Turns the plain list at `listPath` into the keyword file `outPath`: each keyword's bytes in
// code page 936 encrypted with the folded pass phrase, one upper-case hex line each, CR LF
// line ends, no byte-order mark. The file is replaced whole or not at all.
void BuildKeywordFile(const std::string& listPath, const std::string& outPath,
                      const std::u16string& passPhrase);

// Prints the signature list the program would load from `filePath`, one entry per line in
// UTF-8, then the status text on stderr.
void ListKeywordFile(const std::string& filePath, const std::u16string& passPhrase);

}  // namespace quillane
