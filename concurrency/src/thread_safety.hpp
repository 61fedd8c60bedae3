#pragma once

// What guards shared state, said in attributes that clang's thread-safety analysis checks
// (-Wthread-safety), and a mutex and a lock that the analysis understands: libstdc++'s
// std::mutex carries no annotations. Under other compilers the attributes expand to nothing.
//
//   concurrency::Mutex mutex_;
//   int waiting_ GUARDED_BY(mutex_) = 0;
//   void drain() REQUIRES(mutex_);
//
//   concurrency::MutexLock lock(mutex_);
//   lock.wait(ready_, [&] { mutex_.assert_held(); return waiting_ > 0; });

#include <chrono>
#include <condition_variable>
#include <mutex>

#if defined(__clang__)
#define TESSARYN_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define TESSARYN_THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(x) TESSARYN_THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY TESSARYN_THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(x) TESSARYN_THREAD_ANNOTATION(guarded_by(x))
#define PT_GUARDED_BY(x) TESSARYN_THREAD_ANNOTATION(pt_guarded_by(x))
#define REQUIRES(...) TESSARYN_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define EXCLUDES(...) TESSARYN_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define ACQUIRE(...) TESSARYN_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) TESSARYN_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) TESSARYN_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define ASSERT_CAPABILITY(x) TESSARYN_THREAD_ANNOTATION(assert_capability(x))
#define RETURN_CAPABILITY(x) TESSARYN_THREAD_ANNOTATION(lock_returned(x))
#define NO_THREAD_SAFETY_ANALYSIS TESSARYN_THREAD_ANNOTATION(no_thread_safety_analysis)

namespace tessaryn::concurrency {

// A std::mutex the analysis knows as a capability.
class CAPABILITY("mutex") Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void lock() ACQUIRE() { mutex_.lock(); }
  void unlock() RELEASE() { mutex_.unlock(); }
  bool try_lock() TRY_ACQUIRE(true) { return mutex_.try_lock(); }
  // Tells the analysis that the caller holds the mutex where it cannot see so, as in the
  // predicate of a condition variable's wait.
  void assert_held() const ASSERT_CAPABILITY(this) {}

 private:
  friend class MutexLock;
  std::mutex mutex_;
};

// Holds a Mutex from construction to destruction, unless unlocked in between; waits on a
// std::condition_variable with the mutex released meanwhile.
class SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : lock_(mutex.mutex_) {}
  // Takes over a mutex the caller has locked, e.g. by a successful try_lock().
  MutexLock(Mutex& mutex, std::adopt_lock_t) REQUIRES(mutex)
      : lock_(mutex.mutex_, std::adopt_lock) {}
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;
  ~MutexLock() RELEASE() {}

  void lock() ACQUIRE() { lock_.lock(); }
  void unlock() RELEASE() { lock_.unlock(); }

  template <class Predicate>
  void wait(std::condition_variable& condition, Predicate ready) {
    condition.wait(lock_, ready);
  }
  // False when `deadline` passed before `ready` held.
  template <class Clock, class Duration, class Predicate>
  bool wait_until(std::condition_variable& condition,
                  const std::chrono::time_point<Clock, Duration>& deadline, Predicate ready) {
    return condition.wait_until(lock_, deadline, ready);
  }
  template <class Rep, class Period, class Predicate>
  bool wait_for(std::condition_variable& condition, const std::chrono::duration<Rep, Period>& wait,
                Predicate ready) {
    return condition.wait_for(lock_, wait, ready);
  }

 private:
  std::unique_lock<std::mutex> lock_;
};

}  // namespace tessaryn::concurrency
