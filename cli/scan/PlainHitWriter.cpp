#include "PlainHitWriter.h"

#include "ScanTexts.h"
#include "TerminalEscape.h"

namespace quillane {

void PlainHitWriter::Hit(const ScanPath& file, std::u16string_view) {
  out_.Write(kHitLinePrefix);
  if (escape_) {
    escaped_.clear();
    AppendEscapedForTerminal(file.native, escaped_);
    out_.Write(escaped_);
  } else {
    out_.Write(file.native);
  }
  out_.EndLine();
}

}  // namespace quillane
