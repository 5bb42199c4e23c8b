#include "WideMain.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Wtf8.h"

namespace quillane {

int RunWithWideArguments(int argc, wchar_t** argv, int (*run)(int, char**)) {
  SetConsoleOutputCP(CP_UTF8);
  // The progress line clears itself with a terminal's escape sequence.
  const HANDLE errorOutput = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(errorOutput, &mode))
    SetConsoleMode(errorOutput, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  // Lines end in LF as on Linux, also where the C library writes them.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) {
    const std::wstring_view argument(argv[i]);
    arguments.push_back(Wtf8FromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(argument.data()), argument.size())));
  }
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return run(argc, pointers.data());
}

}  // namespace quillane
