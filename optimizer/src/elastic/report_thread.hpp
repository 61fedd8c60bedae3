#pragma once

#include <condition_variable>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "concurrency/src/thread_safety.hpp"
#include "cp_sat/src/ffi/cp_sat_session.hpp"
#include "optimizer/src/elastic/elastic_solve.hpp"

namespace tessaryn::optimizer {

// Starts a thread running the function; throws what std::thread's constructor throws.
using ThreadStarter = std::function<std::thread(std::function<void()>)>;

std::thread start_std_thread(std::function<void()> body);

// The report thread of one solve: every half second it sends the summary that is due, and at
// `stop_at` on the run's clock it stops the solve (which keeps its best solution). Nothing it
// throws leaves it: a failure of its body is the failure `finish` returns.
class ReportThread {
 public:
  // The thread started, or why it could not be.
  static std::expected<std::unique_ptr<ReportThread>, OptimizerFailure> start(
      SolveReporter& reporter, cp_sat::CpSatSession session, RunClock clock,
      std::optional<double> stop_at, const ThreadStarter& starter = start_std_thread);

  ReportThread(const ReportThread&) = delete;
  ReportThread& operator=(const ReportThread&) = delete;
  // Ends the thread if `finish` has not.
  ~ReportThread();

  // Ends the thread and waits for it; what made it fail, if anything did.
  std::optional<OptimizerFailure> finish() EXCLUDES(mutex_);

 private:
  ReportThread(SolveReporter& reporter, cp_sat::CpSatSession session, RunClock clock,
               std::optional<double> stop_at)
      : reporter_(reporter),
        session_(std::move(session)),
        clock_(std::move(clock)),
        stop_at_(stop_at) {}

  void run() EXCLUDES(mutex_);
  void report_until_done() EXCLUDES(mutex_);

  SolveReporter& reporter_;
  const cp_sat::CpSatSession session_;
  const RunClock clock_;
  const std::optional<double> stop_at_;
  concurrency::Mutex mutex_;
  std::condition_variable done_changed_;
  bool done_ GUARDED_BY(mutex_) = false;
  std::optional<OptimizerFailure> failure_ GUARDED_BY(mutex_);
  std::thread thread_;
};

}  // namespace tessaryn::optimizer
