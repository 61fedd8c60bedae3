#pragma once

#include <condition_variable>
#include <deque>
#include <functional>

#include "concurrency/src/thread_safety.hpp"

namespace tessaryn::app {

// Runs posted work one item at a time, in the order posted, on the thread that calls `run`:
// the program's command thread.
class SerialExecutor {
 public:
  // False once the executor has stopped; the work is then dropped.
  bool post(std::function<void()> work);
  // Runs work until `stop`; work posted before the stop still runs.
  void run();
  void stop();

 private:
  concurrency::Mutex mutex_;
  std::deque<std::function<void()>> queue_ GUARDED_BY(mutex_);
  bool stopping_ GUARDED_BY(mutex_) = false;
  std::condition_variable ready_;
};

}  // namespace tessaryn::app
