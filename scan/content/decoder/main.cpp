// quillane-decoder: the content check's decoder worker. It takes one file at a time from the
// program that started it, decodes it and answers with the network's input, in a process of
// its own that may read only the files it is handed: a picture or video made to hurt can end or
// stall this process alone, which the program replaces.
#include <string>
#include <vector>

#include "ContentDecoding.h"
#include "DecodeMessages.h"
#include "WorkerChannel.h"
#include "WorkerSandbox.h"

#if defined(__SANITIZE_ADDRESS__)
// A decode that asks for more than its memory cap fails as it does in an ordinary build, where
// the allocation comes back empty, instead of ending the worker.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

int main() {
  using namespace quillane;
  PrepareDecoders();
  std::string error;
  if (!EnterWorkerSandbox(error)) return 3;
  WorkerChannel channel;
  if (!channel.Send(decode_message::Ready())) return 0;
  std::vector<uint8_t> request;
  std::vector<uint8_t> answer;
  ReadableFile file;
  while (channel.Receive(request, file)) {
    const std::optional<decode_message::Request> asked = decode_message::ReadRequest(request);
    if (!asked) return 2;
    const DecodeOutcome outcome =
        DecodeForContent(file, asked->kind, asked->frames,
                         [&](std::span<const float> input, const FramePosition& position) {
                           decode_message::Input(input, position, answer);
                           return channel.Send(answer);
                         });
    file = ReadableFile();
    if (!channel.Send(decode_message::Finished(outcome))) return 0;
  }
  return 0;
}
