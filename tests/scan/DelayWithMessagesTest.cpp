#include <gtest/gtest.h>

#include <deque>

#include "Unit_Function.h"

namespace quillane {
namespace {

// A queue on a scripted clock: each wait either times out (the clock jumps by the time asked)
// or sees input after a scripted number of milliseconds.
class ScriptedQueue : public MessageQueue {
 public:
  explicit ScriptedQueue(uint32_t start) : now_(start) {}

  std::deque<int32_t> inputAfter;  // milliseconds until each input arrives
  std::vector<int32_t> waits;
  int processed = 0;

  void ProcessMessages() override { ++processed; }
  bool WaitForInput(int32_t milliseconds) override {
    waits.push_back(milliseconds);
    if (!inputAfter.empty() && inputAfter.front() < milliseconds) {
      now_ += inputAfter.front();
      inputAfter.pop_front();
      return true;
    }
    now_ += milliseconds;
    return false;
  }
  uint32_t TickCount() override { return now_; }

 private:
  uint32_t now_;
};

TEST(DelayWithMessages, ZeroOrNegativeReturnsAtOnce) {
  for (int32_t ms : {0, -1, -5}) {
    ScriptedQueue queue(100);
    DelayWithMessages(queue, ms);
    EXPECT_TRUE(queue.waits.empty());
    EXPECT_EQ(queue.processed, 0);
  }
}

TEST(DelayWithMessages, NoInputWaitsOnceWithoutProcessing) {
  ScriptedQueue queue(100);
  DelayWithMessages(queue, 5);
  EXPECT_EQ(queue.waits, std::vector<int32_t>{5});
  EXPECT_EQ(queue.processed, 0);
  EXPECT_EQ(queue.TickCount(), 105u);
}

TEST(DelayWithMessages, InputIsServedAndTheWaitGoesOnToTheDeadline) {
  ScriptedQueue queue(100);
  queue.inputAfter = {1, 2};
  DelayWithMessages(queue, 5);
  EXPECT_EQ(queue.waits, (std::vector<int32_t>{5, 4, 2}));
  EXPECT_EQ(queue.processed, 2);
  EXPECT_EQ(queue.TickCount(), 105u);
}

TEST(DelayWithMessages, TickCountWrapDoesNoHarm) {
  ScriptedQueue queue(0xFFFFFFFEu);
  queue.inputAfter = {3};
  DelayWithMessages(queue, 5);
  EXPECT_EQ(queue.waits, (std::vector<int32_t>{5, 2}));
  EXPECT_EQ(queue.TickCount(), 3u);
}

}  // namespace
}  // namespace quillane
