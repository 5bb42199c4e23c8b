#include "WorkerSandbox.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "SystemErrors.h"

namespace quillane {
namespace {

bool Refused(const char* what, std::string& error) {
  error = std::string(what) + ": " + std::strerror(ErrnoOfSystemError(GetLastError()));
  return false;
}

template <typename Policy>
bool Mitigate(PROCESS_MITIGATION_POLICY kind, Policy policy, const char* what, std::string& error) {
  return SetProcessMitigationPolicy(kind, &policy, sizeof policy) || Refused(what, error);
}

// Every privilege of the process's token removed for good, not merely turned off.
bool DropPrivileges(HANDLE token, std::string& error) {
  DWORD size = 0;
  GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
  std::vector<uint8_t> storage(size);
  auto* privileges = reinterpret_cast<TOKEN_PRIVILEGES*>(storage.data());
  if (size == 0 || !GetTokenInformation(token, TokenPrivileges, privileges, size, &size))
    return Refused("privileges", error);
  for (DWORD i = 0; i < privileges->PrivilegeCount; ++i)
    privileges->Privileges[i].Attributes = SE_PRIVILEGE_REMOVED;
  return (privileges->PrivilegeCount == 0 ||
          AdjustTokenPrivileges(token, FALSE, privileges, 0, nullptr, nullptr)) ||
         Refused("privileges", error);
}

// Low integrity: the user's files, registry keys and processes, of medium integrity, can still
// be read but no longer written to.
bool LowerIntegrity(HANDLE token, std::string& error) {
  SID_IDENTIFIER_AUTHORITY mandatory = SECURITY_MANDATORY_LABEL_AUTHORITY;
  PSID low = nullptr;
  if (!AllocateAndInitializeSid(&mandatory, 1, SECURITY_MANDATORY_LOW_RID, 0, 0, 0, 0, 0, 0, 0,
                                &low))
    return Refused("integrity", error);
  TOKEN_MANDATORY_LABEL label{};
  label.Label.Attributes = SE_GROUP_INTEGRITY;
  label.Label.Sid = low;
  const bool lowered =
      SetTokenInformation(token, TokenIntegrityLevel, &label, sizeof label + GetLengthSid(low));
  FreeSid(low);
  return lowered || Refused("integrity", error);
}

}  // namespace

// What a process reading hostile files gives up on Windows. Opening files for reading stays
// possible (the decoders load their libraries lazily); the job the worker runs in
// (WorkerProcess) bounds its memory and forbids it other processes as well.
bool EnterWorkerSandbox(std::string& error) {
  // A crash ends the worker quietly: no error box, no debugger started.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);

  PROCESS_MITIGATION_CHILD_PROCESS_POLICY children{};
  children.NoChildProcessCreation = 1;
  PROCESS_MITIGATION_IMAGE_LOAD_POLICY images{};
  images.NoRemoteImages = 1;
  images.NoLowMandatoryLabelImages = 1;
  images.PreferSystem32Images = 1;
  PROCESS_MITIGATION_EXTENSION_POINT_DISABLE_POLICY extensions{};
  extensions.DisableExtensionPoints = 1;
  PROCESS_MITIGATION_STRICT_HANDLE_CHECK_POLICY handles{};
  handles.RaiseExceptionOnInvalidHandleReference = 1;
  handles.HandleExceptionsPermanentlyEnabled = 1;
  if (!Mitigate(ProcessChildProcessPolicy, children, "no child processes", error) ||
      !Mitigate(ProcessImageLoadPolicy, images, "image loads", error) ||
      !Mitigate(ProcessExtensionPointDisablePolicy, extensions, "extension points", error) ||
      !Mitigate(ProcessStrictHandleCheckPolicy, handles, "strict handles", error))
    return false;

  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(),
                        TOKEN_QUERY | TOKEN_ADJUST_PRIVILEGES | TOKEN_ADJUST_DEFAULT, &token))
    return Refused("token", error);
  const bool dropped = DropPrivileges(token, error) && LowerIntegrity(token, error);
  CloseHandle(token);
  return dropped;
}

}  // namespace quillane
