// The containment tests' probing worker: it answers what its job says and what it was allowed to
// do (ProbeWorker.h).
#include "ProbeWorker.h"

#include <cstring>
#include <string>
#include <vector>

#include "WorkerChannel.h"
#include "WorkerSandbox.h"

namespace {

// The answer is the raw bytes of the struct, so whoever reads it must be built with the same
// JobReport layout.
std::vector<uint8_t> ReportJob(const quillane::ReadableFile& file) {
  probe::JobReport report;
  IsProcessInJob(GetCurrentProcess(), nullptr, &report.inJob);
  // A null job handle asks about the job this process itself runs in.
  report.limitsRead = QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation,
                                                &report.limits, sizeof report.limits, nullptr);
  report.fileSize = file.Size();
  std::vector<uint8_t> answer(sizeof report);
  std::memcpy(answer.data(), &report, sizeof report);
  return answer;
}

// Takes exactly 9 bytes, the request code and a 64-bit count in native byte order; another length
// answers false.
bool Commits(const std::vector<uint8_t>& request) {
  uint64_t bytes = 0;
  if (request.size() != 1 + sizeof bytes) return false;
  std::memcpy(&bytes, request.data() + 1, sizeof bytes);
  // Committing, unlike reserving alone, counts against a job's memory limit at once, without a
  // page being touched.
  void* memory = VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (memory == nullptr) return false;
  VirtualFree(memory, 0, MEM_RELEASE);
  return true;
}

// Starts its own image suspended, so the copy never reaches main, then ends it.
bool StartsAProgram() {
  wchar_t self[MAX_PATH];
  if (GetModuleFileNameW(nullptr, self, MAX_PATH) == 0) return false;
  // Quoted so that a path with spaces stays one argument, and held in a string because
  // CreateProcessW may write to its command line.
  std::wstring commandLine = L"\"" + std::wstring(self) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started))
    return false;
  // Closing the handles alone would leave the suspended process behind.
  TerminateProcess(started.hProcess, 0);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return true;
}

}  // namespace

int main() {
  std::string error;
  if (!quillane::EnterWorkerSandbox(error)) return 3;
  quillane::WorkerChannel channel;
  std::vector<uint8_t> request;
  quillane::ReadableFile file;
  // The emptiness test also keeps request[0] valid.
  while (channel.Receive(request, file) && !request.empty()) {
    std::vector<uint8_t> answer;
    switch (request[0]) {
      case probe::kReportJob:
        answer = ReportJob(file);
        break;
      case probe::kCommit:
        // One byte, 1 or 0.
        answer = {Commits(request)};
        break;
      case probe::kStartProgram:
        answer = {StartsAProgram()};
        break;
      case probe::kAnswerAndEnd:
        channel.Send(std::vector<uint8_t>{1});
        return 0;
      case probe::kEnd:
        return 0;
      case probe::kStall:
        // Never answers, so the process has to be ended from outside.
        Sleep(INFINITE);
        break;
      default:
        return 2;
    }
    if (!channel.Send(answer)) return 0;
  }
  return 0;
}
