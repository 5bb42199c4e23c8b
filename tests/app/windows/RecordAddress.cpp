// Stands in for the browser in the window's tests on Windows: appends "argument count|first
// argument" as a line to the file named by QUILLANE_ADDRESS_LOG.
#include <windows.h>

#include <cstdio>
#include <string>

#include "WideText.h"

int wmain(int argc, wchar_t** argv) {
  const wchar_t* log = _wgetenv(L"QUILLANE_ADDRESS_LOG");
  FILE* file = log == nullptr ? nullptr : _wfopen(log, L"ab");
  if (file == nullptr) return 1;
  const std::string line =
      std::to_string(argc - 1) + "|" + quillane::Wtf8FromWide(argc > 1 ? argv[1] : L"") + "\n";
  std::fwrite(line.data(), 1, line.size(), file);
  std::fclose(file);
  return 0;
}
