#pragma once

#include <condition_variable>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "concurrency/src/thread_safety.hpp"
#include "optimizer/src/elastic/elastic_solve.hpp"

namespace tessaryn::optimizer {

// Starts a thread running the function; throws what std::thread's constructor throws.
using ThreadStarter = std::function<std::thread(std::function<void()>)>;

std::thread start_std_thread(std::function<void()> body);

// The report thread of one solve: every half second it sends the summary that is due. Nothing
// it throws leaves it: a failure of its body is the failure `finish` returns.
class ReportThread {
 public:
  // The thread started, or why it could not be.
  static std::expected<std::unique_ptr<ReportThread>, OptimizerFailure> start(
      SolveReporter& reporter, const ThreadStarter& starter = start_std_thread);

  ReportThread(const ReportThread&) = delete;
  ReportThread& operator=(const ReportThread&) = delete;
  // Ends the thread if `finish` has not.
  ~ReportThread();

  // Ends the thread and waits for it; what made it fail, if anything did.
  std::optional<OptimizerFailure> finish() EXCLUDES(mutex_);

 private:
  explicit ReportThread(SolveReporter& reporter) : reporter_(reporter) {}

  void run() EXCLUDES(mutex_);
  void report_until_done() EXCLUDES(mutex_);

  // Set at construction; the reporter guards its own state.
  SolveReporter& reporter_;
  concurrency::Mutex mutex_;
  // Signalled once done_ is set, waited on with mutex_ held.
  std::condition_variable done_changed_;
  bool done_ GUARDED_BY(mutex_) = false;
  std::optional<OptimizerFailure> failure_ GUARDED_BY(mutex_);
  // Started and joined by the solve's own thread only; the report thread never touches it.
  std::thread thread_;
};

}  // namespace tessaryn::optimizer
