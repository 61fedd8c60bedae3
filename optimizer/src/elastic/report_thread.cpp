#include "optimizer/src/elastic/report_thread.hpp"

#include <algorithm>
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
    SolveReporter& reporter, cp_sat::CpSatSession session, RunClock clock,
    std::optional<double> stop_at, const ThreadStarter& starter) {
  std::unique_ptr<ReportThread> thread(
      new ReportThread(reporter, std::move(session), std::move(clock), stop_at));
  try {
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
  bool stopped_at_deadline = false;
  concurrency::MutexLock lock(mutex_);
  while (!done_) {
    std::chrono::duration<double> wait = kTickInterval;
    if (stop_at_ && !stopped_at_deadline) {
      wait = std::clamp(std::chrono::duration<double>(*stop_at_ - clock_()),
                        std::chrono::duration<double>::zero(), wait);
    }
    if (lock.wait_for(done_changed_, wait, [this] {
          mutex_.assert_held();
          return done_;
        })) {
      break;
    }
    lock.unlock();
    if (stop_at_ && !stopped_at_deadline && clock_() >= *stop_at_) {
      session_.stop();
      stopped_at_deadline = true;
    }
    reporter_.tick();
    lock.lock();
  }
}

}  // namespace tessaryn::optimizer
