#include "src/system/async_runtime.hpp"

namespace tessaryn::app {

AsyncRuntime::~AsyncRuntime() {
  concurrency::MutexLock lock(mutex_);
  lock.wait(idle_, [this] {
    mutex_.assert_held();
    return running_ == 0;
  });
}

std::expected<void, std::string> AsyncRuntime::spawn(std::function<void()> task) {
  {
    concurrency::MutexLock lock(mutex_);
    ++running_;
  }
  auto started = start_thread_([this, task = std::move(task)]() mutable {
    {
      // Ended only once the task's captures (its call among them) are gone, so that idle
      // means nothing of a task is left.
      std::function<void()> work = std::move(task);
      try {
        work();
      } catch (...) {
        // The task's thread ends here instead of the process; its reply handle, dropped with
        // it, has rejected the call.
      }
    }
    task_ended();
  });
  if (!started) task_ended();
  return started;
}

bool AsyncRuntime::wait_idle_for(std::chrono::milliseconds timeout) {
  concurrency::MutexLock lock(mutex_);
  return lock.wait_for(idle_, timeout, [this] {
    mutex_.assert_held();
    return running_ == 0;
  });
}

void AsyncRuntime::task_ended() {
  concurrency::MutexLock lock(mutex_);
  --running_;
  idle_.notify_all();
}

}  // namespace tessaryn::app
