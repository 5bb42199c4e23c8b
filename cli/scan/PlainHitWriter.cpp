/*
 * Turns each finding into one output line: a prefix, the path and, for a content hit, a note on
 * the verdict.
 */
#include "PlainHitWriter.h"

#include "ContentTexts.h"
#include "ScanTexts.h"
#include "TerminalEscape.h"

namespace quillane {

void PlainHitWriter::Hit(const ScanFinding& found, std::u16string_view,
                         const std::optional<ContentVerdict>&) {
  out_.Write(kHitLinePrefix);
  WritePath(found.file);
  out_.EndLine();
}

void PlainHitWriter::ContentHit(const ScanFinding& found, const ContentVerdict& verdict) {
  out_.Write(kContentHitLinePrefix);
  WritePath(found.file);
  out_.Write(ContentHitNote(verdict));
  out_.EndLine();
}

void PlainHitWriter::WritePath(const ScanPath& file) {
  if (escape_) {
    // AppendEscapedForTerminal adds to the buffer; without this, earlier paths would be printed
    // again.
    escaped_.clear();
    AppendEscapedForTerminal(file.native, escaped_);
    out_.Write(escaped_);
  } else {
    out_.Write(file.native);
  }
}

}  // namespace quillane
