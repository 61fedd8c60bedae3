#pragma once

#include <deque>
#include <functional>

#include "concurrency/src/thread_safety.hpp"

namespace tessaryn::app {

// Work handed to the GUI thread from any thread, run there in the order posted. `wake` is
// called (on the posting thread) whenever the queue turns non-empty; it must arrange for
// `drain` to run on the GUI thread.
class MainLoopQueue {
 public:
  explicit MainLoopQueue(std::function<void()> wake) : wake_(std::move(wake)) {}
  MainLoopQueue(const MainLoopQueue&) = delete;
  MainLoopQueue& operator=(const MainLoopQueue&) = delete;

  // False once the queue is closed; the work is then dropped.
  bool post(std::function<void()> work);
  // Runs everything posted so far, in order; work posted while it runs waits for the next wake.
  void drain();
  // Drops what is queued and refuses later work.
  void close();

 private:
  const std::function<void()> wake_;
  concurrency::Mutex mutex_;
  std::deque<std::function<void()>> queue_ GUARDED_BY(mutex_);
  bool closed_ GUARDED_BY(mutex_) = false;
};

}  // namespace tessaryn::app
