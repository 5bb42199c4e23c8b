/*
 * Carries whole messages between the worker and the program that started it, each framed as a
 * 32-bit length in native byte order and then that many bytes. Requests are read from the socket,
 * answers written to the pipe. Both calls block and keep no state between them, so after a false
 * the stream may stand in the middle of a message.
 */
#include "WorkerChannel.h"

#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "WorkerDescriptors.h"
#include "WorkerProcess.h"

namespace quillane {
namespace {

bool ReadAll(uint8_t* bytes, size_t size) {
  while (size > 0) {
    const ssize_t count = ::read(kWorkerRequests, bytes, size);
    if (count < 0 && errno == EINTR) continue;
    // Zero means the other end has closed: a message cut short fails just as an error does.
    if (count <= 0) return false;
    bytes += count;
    size -= static_cast<size_t>(count);
  }
  return true;
}

}  // namespace

bool WorkerChannel::Receive(std::vector<uint8_t>& message, ReadableFile& file) {
  // The length comes with the file; the descriptor rides on its first byte.
  uint32_t length = 0;
  iovec part{&length, sizeof length};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr header{};
  header.msg_iov = &part;
  header.msg_iovlen = 1;
  header.msg_control = control;
  header.msg_controllen = sizeof control;
  ssize_t count = 0;
  do {
    count = ::recvmsg(kWorkerRequests, &header, MSG_CMSG_CLOEXEC | MSG_WAITALL);
  } while (count < 0 && errno == EINTR);
  // Cleared even when the receive failed, so that an earlier request's file is not taken for this
  // one's.
  file = ReadableFile();
  for (cmsghdr* rights = CMSG_FIRSTHDR(&header); rights != nullptr;
       rights = CMSG_NXTHDR(&header, rights)) {
    if (rights->cmsg_level != SOL_SOCKET || rights->cmsg_type != SCM_RIGHTS) continue;
    int descriptor = -1;
    std::memcpy(&descriptor, CMSG_DATA(rights), sizeof descriptor);
    file = ReadableFile::Adopt(descriptor);
  }
  // The length is checked before it sizes the buffer.
  if (count != static_cast<ssize_t>(sizeof length) || length > kLargestWorkerMessage) return false;
  message.resize(length);
  return ReadAll(message.data(), length);
}

bool WorkerChannel::Send(std::span<const uint8_t> message) {
  const uint32_t length = static_cast<uint32_t>(message.size());
  iovec parts[2] = {{const_cast<uint32_t*>(&length), sizeof length},
                    {const_cast<uint8_t*>(message.data()), message.size()}};
  size_t skip = 0;  // bytes already written
  const size_t total = sizeof length + message.size();
  while (skip < total) {
    // Past a short write, the rest of the two parts.
    iovec rest[2];
    int count = 0;
    size_t offset = skip;
    for (const iovec& part : parts) {
      // With 6 bytes of a 10-byte message's frame written, the length is passed over (6 - 4 = 2)
      // and the last 8 bytes remain; an empty message's part is skipped too.
      if (offset >= part.iov_len) {
        offset -= part.iov_len;
        continue;
      }
      rest[count++] = {static_cast<char*>(part.iov_base) + offset, part.iov_len - offset};
      offset = 0;
    }
    const ssize_t written = ::writev(kWorkerAnswers, rest, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    skip += static_cast<size_t>(written);
  }
  return true;
}

}  // namespace quillane
