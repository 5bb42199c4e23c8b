/*
 * Turns a Windows program's wide arguments into WTF-8 strings and hands them to `run` as a
 * null-terminated argv.
 */
#include "WideMain.h"

#include <windows.h>

#include <string>
#include <vector>

#include "Wtf8.h"

namespace quillane {

int RunWithWideArguments(int argc, wchar_t** argv, int (*run)(int, char**)) {
  SetConsoleOutputCP(CP_UTF8);
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) {
    const std::wstring_view argument(argv[i]);
    arguments.push_back(Wtf8FromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(argument.data()), argument.size())));
  }
  // Collected only once `arguments` is complete, since its growth could move the strings and leave
  // these pointers dangling.
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return run(argc, pointers.data());
}

}  // namespace quillane
