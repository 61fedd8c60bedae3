/*
 * Guards a queue and a stop flag with one mutex; run sleeps on ready_ until there is work or a
 * stop, and runs each item with the mutex released, so work may itself post.
 */
#include "src/system/serial_executor.hpp"

namespace tessaryn::app {

bool SerialExecutor::post(std::function<void()> work) {
  concurrency::MutexLock lock(mutex_);
  if (stopping_) return false;
  queue_.push_back(std::move(work));
  ready_.notify_one();
  return true;
}

void SerialExecutor::run() {
  for (;;) {
    std::function<void()> work;
    {
      concurrency::MutexLock lock(mutex_);
      lock.wait(ready_, [this] {
        mutex_.assert_held();
        return stopping_ || !queue_.empty();
      });
      // An empty queue here means stop was called; items still queued are taken first.
      if (queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    // Work answers its own call, through the dispatcher's last-resort catch.
    work();
  }
}

void SerialExecutor::stop() {
  concurrency::MutexLock lock(mutex_);
  stopping_ = true;
  ready_.notify_all();
}

}  // namespace tessaryn::app
