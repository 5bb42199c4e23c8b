#include "WorkerProcess.h"

#include <windows.h>
#include <io.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <utility>

#include "SystemErrors.h"
#include "WideText.h"
#include "WorkerFraming.h"

namespace quillane {
namespace {

constexpr auto kAskEvery = std::chrono::milliseconds(50);
constexpr DWORD kReadChunk = 64 * 1024;
// Room for a whole answer in the pipe, so that a worker seldom waits for this side to read.
constexpr DWORD kPipeBuffer = 1 << 20;
constexpr UINT kKilled = 1;

// A kernel object's handle, closed when it goes.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Handle& operator=(Handle&& other) noexcept {
    Close();
    handle_ = std::exchange(other.handle_, nullptr);
    return *this;
  }
  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void Close() {
    if (handle_ != nullptr) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

std::string LastErrorText(const std::string& what) {
  return what + ": " + std::strerror(ErrnoOfSystemError(GetLastError()));
}

// A pipe name no other worker of any program has at the same time.
std::wstring NewPipeName() {
  static std::atomic<unsigned long long> made{0};
  return L"\\\\.\\pipe\\quillane-worker-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(++made);
}

// The job a worker runs in: it dies with this program (whose handle on the job is the last),
// starts no process of its own, and ends instead of showing an error box when it crashes. It
// needs no window, so the desktop's shared state (clipboard, atoms, settings) is out of its
// reach too; the other processes' windows stay visible to it, as COM may look for its own.
Handle MakeJob(JOBOBJECT_EXTENDED_LIMIT_INFORMATION& limits, std::string& error) {
  Handle job(CreateJobObjectW(nullptr, nullptr));
  if (!job) {
    error = LastErrorText("cannot make a job");
    return job;
  }
  limits = {};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE |
                                            JOB_OBJECT_LIMIT_ACTIVE_PROCESS |
                                            JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
  limits.BasicLimitInformation.ActiveProcessLimit = 1;
  JOBOBJECT_BASIC_UI_RESTRICTIONS desktop{};
  desktop.UIRestrictionsClass = JOB_OBJECT_UILIMIT_DESKTOP | JOB_OBJECT_UILIMIT_DISPLAYSETTINGS |
                                JOB_OBJECT_UILIMIT_EXITWINDOWS | JOB_OBJECT_UILIMIT_GLOBALATOMS |
                                JOB_OBJECT_UILIMIT_READCLIPBOARD |
                                JOB_OBJECT_UILIMIT_SYSTEMPARAMETERS |
                                JOB_OBJECT_UILIMIT_WRITECLIPBOARD;
  if (!SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits,
                               sizeof limits) ||
      !SetInformationJobObject(job.get(), JobObjectBasicUIRestrictions, &desktop, sizeof desktop)) {
    error = LastErrorText("cannot limit a job");
    job.Close();
  }
  return job;
}

// The worker's command line: its path, quoted, with the separators Windows expects.
std::wstring CommandLineOf(std::wstring& program) {
  std::replace(program.begin(), program.end(), L'/', L'\\');
  return L"\"" + program + L"\"";
}

}  // namespace

struct WorkerProcess::Process {
  Handle job;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  Handle process;
  Handle channel;  // this side of the pipe, for overlapped reads and writes
  Handle readDone;
  OVERLAPPED read{};
  bool reading = false;  // a read into `chunk` is under way
  std::vector<uint8_t> chunk = std::vector<uint8_t>(kReadChunk);
  std::vector<uint8_t> inbox;  // bytes received past the last whole message

  ~Process() { End(); }

  bool Launch(std::wstring program, std::string& error);

  void End() {
    CancelRead();
    channel.Close();
    if (process) {
      TerminateProcess(process.get(), kKilled);
      WaitForSingleObject(process.get(), INFINITE);
    }
    process.Close();
    job.Close();
    inbox.clear();
  }

  // A whole message at the front of the inbox moved to `message`; `broken` when the framing is.
  bool TakeMessage(std::vector<uint8_t>& message, bool& broken) {
    broken = false;
    if (inbox.size() < 4) return false;
    uint32_t length = 0;
    std::memcpy(&length, inbox.data(), 4);
    if (length > kLargestWorkerMessage) {
      broken = true;
      return false;
    }
    if (inbox.size() < 4 + size_t{length}) return false;
    message.assign(inbox.begin() + 4, inbox.begin() + 4 + length);
    inbox.erase(inbox.begin(), inbox.begin() + 4 + length);
    return true;
  }

  // Starts a read unless one is under way; false once the pipe is broken.
  bool StartRead() {
    if (reading) return true;
    read = {};
    read.hEvent = readDone.get();
    if (ReadFile(channel.get(), chunk.data(), kReadChunk, nullptr, &read) ||
        GetLastError() == ERROR_IO_PENDING) {
      reading = true;
      return true;
    }
    return false;
  }

  // Takes in what the read under way brought, waiting for it to end with `wait`; false once the
  // pipe is broken or the read was cancelled.
  bool FinishRead(bool wait) {
    DWORD count = 0;
    const bool done = GetOverlappedResult(channel.get(), &read, &count, wait);
    reading = false;
    if (done) inbox.insert(inbox.end(), chunk.begin(), chunk.begin() + count);
    return done;
  }

  // Ends the read under way; what it had brought by then is taken in.
  void CancelRead() {
    if (!reading) return;
    CancelIoEx(channel.get(), &read);
    FinishRead(true);
  }

  // Once the worker has ended: what it wrote before it went is taken in, as nothing more comes.
  void TakeWhatIsLeft() {
    CancelRead();
    DWORD waiting = 0;
    while (PeekNamedPipe(channel.get(), nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0 &&
           StartRead() && FinishRead(true)) {
    }
  }
};

bool WorkerProcess::Process::Launch(std::wstring program, std::string& error) {
  job = MakeJob(limits, error);
  if (!job) return false;
  // A two-way pipe: this side reads and writes it overlapped, the worker has the other end as
  // its standard input. Its output and errors go nowhere, so that no decoder's complaint reaches
  // a terminal or the channel.
  const std::wstring name = NewPipeName();
  channel = Handle(CreateNamedPipeW(
      name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, kPipeBuffer,
      kPipeBuffer, 0, nullptr));
  readDone = Handle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const Handle workerEnd(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, &inherited,
                                     OPEN_EXISTING, 0, nullptr));
  const Handle nowhere(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inherited, OPEN_EXISTING, 0, nullptr));
  if (!channel || !readDone || !workerEnd || !nowhere) {
    error = LastErrorText("cannot make a channel");
    return false;
  }

  // The worker inherits these two handles and no other, whatever else this program holds (other
  // threads start workers of their own at the same time).
  HANDLE handed[] = {workerEnd.get(), nowhere.get()};
  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<uint8_t> storage(size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
  if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size)) {
    error = LastErrorText("cannot start a worker");
    return false;
  }
  const bool listed = UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                                handed, sizeof handed, nullptr, nullptr);
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = workerEnd.get();
  startup.StartupInfo.hStdOutput = nowhere.get();
  startup.StartupInfo.hStdError = nowhere.get();
  startup.lpAttributeList = attributes;
  std::wstring commandLine = CommandLineOf(program);
  PROCESS_INFORMATION started{};
  // Suspended until it is in its job, so that it runs no instruction outside it. No console:
  // none flashes up from the window program, and a terminal's Ctrl-C reaches this program
  // alone, which decides.
  const bool created =
      listed && CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                               CREATE_SUSPENDED | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT,
                               nullptr, nullptr, &startup.StartupInfo, &started);
  if (!created) error = LastErrorText(Wtf8FromWide(program));
  DeleteProcThreadAttributeList(attributes);
  if (!created) return false;
  process = Handle(started.hProcess);
  const Handle thread(started.hThread);
  if (!AssignProcessToJobObject(job.get(), process.get())) {
    error = LastErrorText("cannot put a worker in its job");
    return false;  // End() ends the suspended process
  }
  ResumeThread(thread.get());
  return true;
}

WorkerProcess::WorkerProcess() = default;
WorkerProcess::~WorkerProcess() = default;

bool WorkerProcess::Running() const { return process_ && process_->process; }

bool WorkerProcess::Start(const std::string& executable, std::string& error) {
  Kill();
  auto process = std::make_unique<Process>();
  if (!process->Launch(WideFromWtf8(executable), error)) return false;
  process_ = std::move(process);
  return true;
}

bool WorkerProcess::Send(std::span<const uint8_t> message, const ReadableFile& file) {
  if (!Running()) return false;
  Process& process = *process_;
  // The worker gets a handle of its own on the file; it is closed with the worker if the
  // worker never takes it.
  const auto handle = file.Descriptor() >= 0
                          ? reinterpret_cast<HANDLE>(_get_osfhandle(file.Descriptor()))
                          : INVALID_HANDLE_VALUE;
  HANDLE duplicate = nullptr;
  if (handle == INVALID_HANDLE_VALUE ||
      !DuplicateHandle(GetCurrentProcess(), handle, process.process.get(), &duplicate, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    process.End();
    return false;
  }
  WorkerRequestHeader header;
  header.length = message.size();
  header.file = reinterpret_cast<uintptr_t>(duplicate);
  std::vector<uint8_t> bytes(sizeof header + message.size());
  std::memcpy(bytes.data(), &header, sizeof header);
  std::copy(message.begin(), message.end(), bytes.begin() + sizeof header);
  // Requests are small: the pipe takes them whole, or the worker is gone.
  const Handle written(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  OVERLAPPED write{};
  write.hEvent = written.get();
  DWORD count = 0;
  const bool sent = written &&
                    (WriteFile(process.channel.get(), bytes.data(),
                               static_cast<DWORD>(bytes.size()), nullptr, &write) ||
                     GetLastError() == ERROR_IO_PENDING) &&
                    GetOverlappedResult(process.channel.get(), &write, &count, TRUE) &&
                    count == bytes.size();
  if (!sent) process.End();
  return sent;
}

WorkerWait WorkerProcess::Receive(std::vector<uint8_t>& message,
                                  std::chrono::steady_clock::time_point deadline,
                                  const std::function<bool()>& keepWaiting) {
  if (!Running()) return WorkerWait::Ended;
  Process& process = *process_;
  for (;;) {
    bool broken = false;
    if (process.TakeMessage(message, broken)) return WorkerWait::Message;
    if (broken || !process.StartRead()) {
      process.End();
      return WorkerWait::Ended;
    }
    if (!keepWaiting()) {
      process.End();
      return WorkerWait::Stopped;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      process.End();
      return WorkerWait::TimedOut;
    }
    const auto wait = std::min<std::chrono::steady_clock::duration>(deadline - now, kAskEvery);
    const HANDLE events[] = {process.readDone.get(), process.process.get()};
    const DWORD woken = WaitForMultipleObjects(
        2, events, FALSE,
        static_cast<DWORD>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
    if (woken == WAIT_TIMEOUT) continue;
    if (woken == WAIT_OBJECT_0) {
      if (process.FinishRead(false)) continue;
    } else {
      process.TakeWhatIsLeft();
      if (process.TakeMessage(message, broken)) return WorkerWait::Message;
    }
    // The worker's end of the pipe broke, or the worker ended without another whole message.
    process.End();
    return WorkerWait::Ended;
  }
}

void WorkerProcess::LimitGrowth(uint64_t bytes) {
  if (!Running()) return;
  Process& process = *process_;
  // The limit is on what the worker commits, as the job counts it.
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process.process.get(),
                            reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters))
    return;
  const uint64_t held = counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
  if (held == 0) return;
  const uint64_t wanted = std::min<uint64_t>(held + bytes, std::numeric_limits<SIZE_T>::max());
  process.limits.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_MEMORY;
  process.limits.ProcessMemoryLimit = static_cast<SIZE_T>(wanted);
  SetInformationJobObject(process.job.get(), JobObjectExtendedLimitInformation, &process.limits,
                          sizeof process.limits);
}

void WorkerProcess::Kill() {
  if (process_) process_->End();
  process_.reset();
}

}  // namespace quillane
