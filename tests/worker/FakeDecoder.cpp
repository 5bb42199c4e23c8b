// A stand-in for quillane-decoder in the tests of the program's side of the worker: it speaks
// the same protocol over the same channel, but what it does with a file is chosen by the file's
// first word, so that each way a decoder can go wrong is at hand. Started under a name ending in
// "-unready", it greets with something else than the ready message.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ContentInput.h"
#include "DecodeMessages.h"
#include "WorkerChannel.h"
#include "WorkerProcess.h"
#include "posix/WorkerDescriptors.h"

namespace {

using namespace quillane;

// Past this the memory cap has not tripped: the fake lets go and answers, so that the test
// fails.
constexpr size_t kMostHogged = size_t{8} << 30;

[[noreturn]] void SleepForever() {
  for (;;) pause();
}

std::string FirstWord(const ReadableFile& file) {
  char bytes[32] = {};
  const long long count = file.ReadAt(0, bytes, sizeof bytes - 1);
  const std::string text(bytes, count > 0 ? static_cast<size_t>(count) : 0);
  return text.substr(0, text.find_first_of(" \n"));
}

bool SendInput(WorkerChannel& channel, const FramePosition& position = {}) {
  const std::vector<float> values(kContentInputValues, 0.5f);
  std::vector<uint8_t> message;
  decode_message::Input(values, position, message);
  return channel.Send(message);
}

// Takes memory in large blocks until an allocation fails, which ends the process. One byte of
// each block is touched: the cap is on what it may take, and the test need not wait for pages.
void Hog() {
  constexpr size_t kBlock = size_t{64} << 20;
  std::vector<std::unique_ptr<char[]>> blocks;
  for (size_t held = 0; held < kMostHogged; held += kBlock) {
    blocks.emplace_back(new char[kBlock]);
    blocks.back()[0] = 1;
  }
}

// Does what `word` asks; false when the channel is gone.
bool Act(const std::string& word, WorkerChannel& channel) {
  if (word == "sleep") SleepForever();
  if (word == "abort") std::abort();
  if (word == "segfault") raise(SIGSEGV);
  if (word == "hang-up") {
    close(kWorkerRequests);
    close(kWorkerAnswers);
    SleepForever();
  }
  if (word == "garbage") return channel.Send(std::vector<uint8_t>{0x7F, 0x01, 0x02});
  if (word == "overlong") {
    // A length past the largest message: the framing is broken.
    const uint32_t length = kLargestWorkerMessage + 1;
    return write(kWorkerAnswers, &length, sizeof length) == sizeof length;
  }
  if (word == "input-then-sleep" || word == "input-then-abort") {
    if (!SendInput(channel)) return false;
    if (word == "input-then-sleep") SleepForever();
    std::abort();
  }
  if (word == "undecodable")
    return channel.Send(decode_message::Finished(DecodeOutcome::Undecodable));
  if (word == "too-big") return channel.Send(decode_message::Finished(DecodeOutcome::TooBig));
  if (word == "no-decoder") return channel.Send(decode_message::Finished(DecodeOutcome::NoDecoder));
  if (word == "frame-at-12.5")
    return SendInput(channel, {12.5, 3u}) &&
           channel.Send(decode_message::Finished(DecodeOutcome::Decoded));
  if (word == "hog") Hog();
  return SendInput(channel) && channel.Send(decode_message::Finished(DecodeOutcome::Decoded));
}

}  // namespace

int main(int, char** argv) {
  WorkerChannel channel;
  const std::string_view name = argv[0];
  const bool ready = !name.ends_with("-unready");
  if (!channel.Send(ready ? decode_message::Ready()
                          : decode_message::Finished(DecodeOutcome::Decoded)))
    return 0;
  std::vector<uint8_t> request;
  ReadableFile file;
  while (channel.Receive(request, file)) {
    if (!decode_message::ReadRequest(request)) return 2;
    if (!Act(FirstWord(file), channel)) return 0;
    file = ReadableFile();
  }
  return 0;
}
