/*
 * Runs a program through CreateProcessW and gathers its standard output from a pipe. The arguments
 * are quoted and joined into one command line, since Windows passes a single string. The output is
 * read to its end before the process is waited for, so a full pipe cannot stall the child.
 */
#include "ProgramOutput.h"

#include <windows.h>

#include "WideText.h"

namespace {

// One argument quoted so that the C runtime's parsing gives it back as it stands.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes matter to the parser only before a quote: there each is doubled and one more
    // escapes the quote, so one backslash and a quote become three and a quote. Before other
    // characters they stay as they are.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

}  // namespace

std::string ProgramOutput(const std::vector<std::string>& command) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) return {};
  // Both ends were made inheritable; the child needs just the write end.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  const HANDLE nul =
      CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
  std::wstring line;
  for (const std::string& argument : command)
    line += (line.empty() ? L"" : L" ") + Quoted(quillane::WideFromWtf8(argument));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = nul;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it gets the string's own buffer.
  // Inheritance must be on for the three standard handles to reach the child.
  const bool started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
  // While this copy is open, ReadFile would wait on after the child has ended.
  CloseHandle(writeEnd);
  CloseHandle(nul);
  std::string output;
  char buffer[4096];
  DWORD read = 0;
  while (started && ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0)
    output.append(buffer, read);
  CloseHandle(readEnd);
  if (started) {
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  return output;
}
