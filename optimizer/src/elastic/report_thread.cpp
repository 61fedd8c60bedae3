/*
 * Calls the reporter's `tick` on a separate thread about every half second until told to stop.
 * `start` launches `run`, whose loop sleeps on a condition variable; `finish` sets the flag, wakes
 * the loop, joins the thread and returns any failure that `run` stored. The flag and the failure
 * pass between the two threads under one mutex.
 */
#include "optimizer/src/elastic/report_thread.hpp"

#include <chrono>
#include <exception>
#include <string>
#include <utility>

namespace tessaryn::optimizer {
namespace {

// How often the report thread sends a due summary.
constexpr std::chrono::duration<double> kTickInterval = std::chrono::milliseconds(500);

std::string text_of(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "an unknown exception";
  }
}

}  // namespace

std::thread start_std_thread(std::function<void()> body) { return std::thread(std::move(body)); }

std::expected<std::unique_ptr<ReportThread>, OptimizerFailure> ReportThread::start(
    SolveReporter& reporter, const ThreadStarter& starter) {
  std::unique_ptr<ReportThread> thread(new ReportThread(reporter));
  try {
    // The raw pointer stays valid when the `unique_ptr` moves to the caller, and the destructor
    // joins before the object goes away.
    thread->thread_ = starter([raw = thread.get()] { raw->run(); });
  } catch (...) {
    return std::unexpected(
        OptimizerFailure{"cannot start the report thread: " + text_of(std::current_exception())});
  }
  return thread;
}

ReportThread::~ReportThread() {
  if (thread_.joinable()) finish();
}

std::optional<OptimizerFailure> ReportThread::finish() {
  {
    concurrency::MutexLock lock(mutex_);
    done_ = true;
  }
  done_changed_.notify_all();
  // The lock is released before the join, because the loop needs the mutex to see `done_` and
  // leave.
  if (thread_.joinable()) thread_.join();
  concurrency::MutexLock lock(mutex_);
  return failure_;
}

void ReportThread::run() {
  try {
    report_until_done();
  } catch (...) {
    const std::string what = text_of(std::current_exception());
    concurrency::MutexLock lock(mutex_);
    failure_ = OptimizerFailure{"the report thread failed: " + what};
  }
}

void ReportThread::report_until_done() {
  concurrency::MutexLock lock(mutex_);
  while (!done_) {
    if (lock.wait_for(done_changed_, kTickInterval, [this] {
          mutex_.assert_held();
          return done_;
        })) {
      break;
    }
    // The tick runs without the mutex, so a slow one doesn't stop `finish` from setting the flag.
    lock.unlock();
    reporter_.tick();
    lock.lock();
  }
}

}  // namespace tessaryn::optimizer
