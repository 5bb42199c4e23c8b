/*
 * Gets the on-disk path of a finding by cutting its inner entry paths, each with one separator,
 * off the end.
 */
#include "ScanFinding.h"

#include "Utf.h"

namespace quillane {

ScanPath FileOnDisk(const ScanFinding& finding) {
  ScanPath file = finding.file;
  size_t native = 0;
  std::u16string text;
  for (const std::string& entry : finding.inner) {
    native += 1 + entry.size();
    AppendUtf8AsUtf16(entry, text);
    text.push_back(u'/');
  }
  // Clamped, so a suffix longer than the path leaves it empty instead of wrapping the size.
  file.native.resize(file.native.size() - std::min(native, file.native.size()));
  file.text.resize(file.text.size() - std::min(text.size(), file.text.size()));
  return file;
}

}  // namespace quillane
