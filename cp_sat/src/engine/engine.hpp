#pragma once

// The engine behind the native session: it checks a CpModelProto, translates it into an aspif
// program, runs one clasp child per solve and turns the printed models into responses.

#include <atomic>
#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "concurrency/src/thread_safety.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/local_search_patience.hpp"
#include "cp_sat/src/engine/solution_callback.hpp"
#include "cp_sat/src/engine/step_hook.hpp"
#include "cp_sat/src/engine/thread_starter.hpp"
#include "cp_sat/src/time/run_instant.hpp"

namespace tessaryn::cp_sat::engine {

class WakeSignal;

// One solver session: parameters, the solution callback, and the sticky stop request. Creating
// one takes no file descriptor: the wake signal is made by the first solve, so that a process
// out of descriptors gets an error response instead of no session.
class Engine {
 public:
  static std::unique_ptr<Engine> create();
  ~Engine();

  void set_parameters(const SatParameters& parameters) { parameters_ = parameters; }
  // The callback of the coming solves (null for none); not owned, it must outlive them.
  void set_solution_callback(SolutionCallback* callback) { callback_ = callback; }
  // Test seams, which the program never calls. How the local search's thread is started
  // (std::thread unless replaced), so that a test can make the start fail.
  void set_thread_starter_for_tests(ThreadStarter starter) { start_thread_ = std::move(starter); }
  // Called as steps on the search's threads begin (none unless set), so that a test can make
  // one of them fail.
  void set_step_hook_for_tests(StepHook hook) { step_hook_ = std::move(hook); }
  // How long a local search goes without gain before it has stalled, so that a test need not
  // wait seconds for it.
  void set_local_search_patience_for_tests(std::chrono::nanoseconds patience) {
    local_search_patience_ = patience;
  }
  // Blocks until the search ends, by the deadline when there is one (max_time_in_seconds is its
  // caller's to turn into one). The responses' wall_time counts from `asked_at`, when the solve
  // was asked for. Validation failures are MODEL_INVALID responses.
  CpSolverResponse solve(const CpModelProto& model, std::optional<RunInstant> deadline,
                         RunInstant asked_at = std::chrono::steady_clock::now());
  // Any thread, any time; a stop before the solve keeps the solve from starting.
  void stop_search() EXCLUDES(wake_mutex_);
  bool stop_requested() const { return stop_requested_.load(); }

 private:
  Engine() = default;
  // The wake signal, made on first use; an error when no descriptor is left.
  std::expected<const WakeSignal*, std::string> wake_signal() EXCLUDES(wake_mutex_);

  // Set and read by the thread that solves.
  SatParameters parameters_;
  SolutionCallback* callback_ = nullptr;
  ThreadStarter start_thread_ = start_thread;
  StepHook step_hook_;
  std::chrono::nanoseconds local_search_patience_ = kLocalSearchPatience;
  // Shared with the threads that stop the search.
  std::atomic<bool> stop_requested_{false};
  concurrency::Mutex wake_mutex_;
  std::unique_ptr<WakeSignal> wake_ GUARDED_BY(wake_mutex_);
};

}  // namespace tessaryn::cp_sat::engine
