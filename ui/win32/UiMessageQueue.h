#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <list>

#include "Win32MessageQueue.h"

namespace quillane {

class TForm;

// The window's message queue: the thread's Win32 queue, the keys the window handles itself
// (Tab runs the window's own chain), and calls posted to run from message processing.
class UiMessageQueue : public Win32MessageQueue {
 public:
  // Runs the due posted calls, then serves every pending message.
  void ProcessMessages() override;
  // Serves messages and posted calls until WM_QUIT; returns its exit code.
  int RunUntilQuit();

  // Runs `call` from message processing once `milliseconds` have passed, at the earliest in
  // the next pass after this one.
  void Post(const TForm* form, std::function<void()> call, int milliseconds);
  // Drops the calls posted for `form`.
  void Forget(const TForm* form);

  // Sends a key press through the window's own key handling, then to its target window.
  void DeliverKey(HWND target, WPARAM key);

 protected:
  bool PreTranslateMessage(MSG& message) override;

 private:
  struct PostedCall {
    uint64_t sequence;
    uint32_t due;
    const TForm* form;
    std::function<void()> call;
  };
  void RunDueCalls();
  // Milliseconds until the next posted call is due; INFINITE with none.
  DWORD UntilNextCall() const;

  std::list<PostedCall> calls_;
  uint64_t nextSequence_ = 0;
};

}  // namespace quillane
