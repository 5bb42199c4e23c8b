// The Win32 message queue the window will wait on: a wait ends on new input or times out, and
// serving the queue takes what was pending.
#include <windows.h>
#include <gtest/gtest.h>

#include "Win32MessageQueue.h"

namespace quillane {
namespace {

bool MessagePending() {
  MSG message{};
  return PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) != 0;
}

TEST(Win32MessageQueue, WaitTimesOutWithoutInputAndEndsOnAPostedMessage) {
  Win32MessageQueue queue;
  queue.ProcessMessages();
  EXPECT_FALSE(queue.WaitForInput(20));
  ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_USER, 0, 0));
  EXPECT_TRUE(queue.WaitForInput(10000));
  EXPECT_TRUE(MessagePending());
  queue.ProcessMessages();
  EXPECT_FALSE(MessagePending());
  EXPECT_FALSE(queue.WaitForInput(20));
}

TEST(Win32MessageQueue, TickCountIsTheSystemsMillisecondCount) {
  Win32MessageQueue queue;
  const DWORD before = GetTickCount();
  const uint32_t tick = queue.TickCount();
  const DWORD after = GetTickCount();
  EXPECT_LE(tick - before, after - before);  // between the two, wrapping at 32 bits
}

}  // namespace
}  // namespace quillane
