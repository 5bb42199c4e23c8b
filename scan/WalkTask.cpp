#include "WalkTask.h"

#include <iterator>

namespace quillane {

void WalkTask::Publish(std::vector<WalkEvent>& events, bool finished) {
  // Notified under the lock: once the reader has seen the end it may free the task at once.
  std::lock_guard lock(mutex_);
  if (events_.empty())
    events_.swap(events);
  else
    events_.insert(events_.end(), std::make_move_iterator(events.begin()),
                   std::make_move_iterator(events.end()));
  events.clear();
  finished_ = finished;
  published_.notify_one();
}

bool WalkTask::Take(std::vector<WalkEvent>& into) {
  std::unique_lock lock(mutex_);
  published_.wait(lock, [this] { return !events_.empty() || finished_; });
  if (events_.empty()) return false;
  into.swap(events_);
  return true;
}

}  // namespace quillane
