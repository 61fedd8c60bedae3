/*
 * Moves the queue out under the lock and runs or destroys the work outside it, so that work may
 * itself call `post` without a deadlock. Three posts before a drain call `wake_` once, for the
 * first.
 */
#include "src/platform/shell/main_loop_queue.hpp"

namespace tessaryn::app {

bool MainLoopQueue::post(std::function<void()> work) {
  bool was_empty = false;
  {
    concurrency::MutexLock lock(mutex_);
    if (closed_) return false;
    was_empty = queue_.empty();
    queue_.push_back(std::move(work));
  }
  if (was_empty) wake_();
  return true;
}

void MainLoopQueue::drain() {
  std::deque<std::function<void()>> ready;
  {
    concurrency::MutexLock lock(mutex_);
    ready.swap(queue_);
  }
  for (auto& work : ready) work();
}

void MainLoopQueue::close() {
  // Destroyed outside the lock: dropped work may post again (and be refused).
  std::deque<std::function<void()>> dropped;
  {
    concurrency::MutexLock lock(mutex_);
    closed_ = true;
    dropped.swap(queue_);
  }
}

}  // namespace tessaryn::app
