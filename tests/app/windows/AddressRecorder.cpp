#include "AddressRecorder.h"

#include <windows.h>

#include "WideText.h"

namespace quillane {
namespace {

constexpr const wchar_t* kSchemes[] = {L"http", L"https"};

std::wstring CommandKey(const wchar_t* scheme) {
  return std::wstring(scheme) + L"\\shell\\open\\command";
}

std::wstring ReadCommand(const wchar_t* scheme) {
  wchar_t value[2048]{};
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CLASSES_ROOT, CommandKey(scheme).c_str(), nullptr, RRF_RT_REG_SZ, nullptr,
                   value, &size) != ERROR_SUCCESS)
    return {};
  return value;
}

void WriteCommand(const wchar_t* scheme, const std::wstring& command) {
  RegSetKeyValueW(HKEY_CLASSES_ROOT, CommandKey(scheme).c_str(), nullptr, REG_SZ, command.c_str(),
                  static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
}

// A program of the folder the tests are built in.
std::wstring TestProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH]{};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L'\\') + 1) + name;
}

std::wstring RecorderPath() { return TestProgram(L"record-address.exe"); }

}  // namespace

// The shell starts the command registered for the address's scheme: for the test's life, the
// recorder, which appends to the log named in its environment.
AddressRecorder::AddressRecorder() {
  SetEnvironmentVariableW(L"QUILLANE_ADDRESS_LOG",
                          WideFromWtf8(folder_.Path("opened.log")).c_str());
  const std::wstring command = L"\"" + RecorderPath() + L"\" \"%1\"";
  for (const wchar_t* scheme : kSchemes) {
    saved_.push_back(Wtf8FromWide(ReadCommand(scheme)));
    WriteCommand(scheme, command);
  }
  // A program started by name is looked for first in the folder of the program starting it.
  CopyFileW(RecorderPath().c_str(), TestProgram(L"explorer.exe").c_str(), FALSE);
}

AddressRecorder::~AddressRecorder() {
  for (size_t i = 0; i < saved_.size(); ++i) WriteCommand(kSchemes[i], WideFromWtf8(saved_[i]));
  DeleteFileW(TestProgram(L"explorer.exe").c_str());
}

}  // namespace quillane
