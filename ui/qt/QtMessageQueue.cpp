#include "QtMessageQueue.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>

namespace quillane {

void QtMessageQueue::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

bool QtMessageQueue::WaitForInput(int32_t milliseconds) {
  // Qt waits and dispatches in one call; a timer bounds the wait, and its firing tells the
  // time-out apart from input.
  bool timedOut = false;
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, [&timedOut] { timedOut = true; });
  timer.start(milliseconds);
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  return !timedOut;
}

uint32_t QtMessageQueue::TickCount() {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace quillane
