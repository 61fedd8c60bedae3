#include "src/system/serial_executor.hpp"

namespace tessaryn::app {

bool SerialExecutor::post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  if (stopping_) return false;
  queue_.push_back(std::move(work));
  ready_.notify_one();
  return true;
}

void SerialExecutor::run() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    // Work answers its own call, through the dispatcher's last-resort catch.
    work();
  }
}

void SerialExecutor::stop() {
  std::lock_guard lock(mutex_);
  stopping_ = true;
  ready_.notify_all();
}

}  // namespace tessaryn::app
