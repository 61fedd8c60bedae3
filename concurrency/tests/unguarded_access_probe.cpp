// Compiled by clang's thread-safety analysis alone, never linked: the locked accesses below pass,
// and with UNGUARDED_WRITE the write without the lock is an error.

#include "concurrency/src/thread_safety.hpp"

namespace tessaryn::concurrency {

class Counter {
 public:
  void add(int amount) EXCLUDES(mutex_) {
    MutexLock lock(mutex_);
    count_ += amount;
    changed_.notify_all();
  }
  int wait_for_positive() {
    MutexLock lock(mutex_);
    lock.wait(changed_, [this] {
      mutex_.assert_held();
      return count_ > 0;
    });
    return count_;
  }
  bool try_reset() {
    if (!mutex_.try_lock()) return false;
    MutexLock lock(mutex_, std::adopt_lock);
    reset();
    return true;
  }
  int read_twice() {
    MutexLock lock(mutex_);
    const int first = count_;
    lock.unlock();
    lock.lock();
    return first + count_;
  }
#ifdef UNGUARDED_WRITE
  void add_unguarded() { ++count_; }
#endif

 private:
  void reset() REQUIRES(mutex_) { count_ = 0; }

  Mutex mutex_;
  std::condition_variable changed_;
  int count_ GUARDED_BY(mutex_) = 0;
};

}  // namespace tessaryn::concurrency
