#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <expected>
#include <functional>
#include <string>

#include "concurrency/src/thread_safety.hpp"
#include "src/system/detached_thread.hpp"

namespace tessaryn::app {

// Runs the long-running commands, each on a thread of its own, so that they overlap with
// each other and with the ordinary commands.
class AsyncRuntime {
 public:
  explicit AsyncRuntime(ThreadStarter start_thread = start_detached_thread)
      : start_thread_(start_thread) {}
  AsyncRuntime(const AsyncRuntime&) = delete;
  AsyncRuntime& operator=(const AsyncRuntime&) = delete;
  // Waits for every task.
  ~AsyncRuntime();

  // Starts `task` at once; the system's reason when no thread can start it. An exception it
  // throws is dropped with its thread.
  std::expected<void, std::string> spawn(std::function<void()> task);

  // True when no task runs, waiting at most `timeout` for the last one to end.
  bool wait_idle_for(std::chrono::milliseconds timeout);

 private:
  void task_ended() EXCLUDES(mutex_);

  const ThreadStarter start_thread_;

  concurrency::Mutex mutex_;
  // The tasks still running.
  std::size_t running_ GUARDED_BY(mutex_) = 0;
  std::condition_variable idle_;
};

}  // namespace tessaryn::app
