#include "WorkerChannel.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>

#include "WorkerFraming.h"
#include "WorkerProcess.h"

namespace quillane {
namespace {

// The channel is the worker's standard input, a two-way pipe (WorkerProcess starts it so). It is
// read and written with the system's own calls: the C runtime's text mode never sees its bytes.
HANDLE Channel() {
  static const HANDLE channel = GetStdHandle(STD_INPUT_HANDLE);
  return channel;
}

constexpr size_t kLargestCall = size_t{1} << 30;

bool ReadAll(void* bytes, size_t size) {
  auto* at = static_cast<uint8_t*>(bytes);
  while (size > 0) {
    DWORD count = 0;
    if (!ReadFile(Channel(), at, static_cast<DWORD>(std::min(size, kLargestCall)), &count,
                  nullptr) ||
        count == 0)
      return false;
    at += count;
    size -= count;
  }
  return true;
}

bool WriteAll(const void* bytes, size_t size) {
  const auto* at = static_cast<const uint8_t*>(bytes);
  while (size > 0) {
    DWORD count = 0;
    if (!WriteFile(Channel(), at, static_cast<DWORD>(std::min(size, kLargestCall)), &count,
                   nullptr) ||
        count == 0)
      return false;
    at += count;
    size -= count;
  }
  return true;
}

// The file whose handle the program put in this process, as a C runtime descriptor.
ReadableFile AdoptHandle(uint64_t value) {
  if (value == 0) return ReadableFile();
  const auto handle = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value));
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) CloseHandle(handle);
  return ReadableFile::Adopt(descriptor);
}

}  // namespace

bool WorkerChannel::Receive(std::vector<uint8_t>& message, ReadableFile& file) {
  file = ReadableFile();
  WorkerRequestHeader header;
  if (!ReadAll(&header, sizeof header)) return false;
  file = AdoptHandle(header.file);
  if (header.length > kLargestWorkerMessage) return false;
  message.resize(header.length);
  return ReadAll(message.data(), message.size());
}

bool WorkerChannel::Send(std::span<const uint8_t> message) {
  const uint32_t length = static_cast<uint32_t>(message.size());
  return WriteAll(&length, sizeof length) && WriteAll(message.data(), message.size());
}

}  // namespace quillane
