/*
 * Drives a SolveReporter with hand-made solver responses and a settable clock, and compares the
 * events it sends with expected texts. A Fixture owns the run's state, whose clock reads `now` and
 * whose two sinks write into one Recorder, so the order between solutions, snapshots, proofs and
 * repairs is checked too. Each test settles the fixture first, takes context() for the reporter,
 * then moves the clock before calling on_solution, tick or finish. The last two tests go through
 * ReportThread: one thread cannot start, the other meets a sink that throws.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "optimizer/src/elastic/elastic_solve.hpp"
#include "optimizer/src/elastic/report_thread.hpp"
#include "optimizer/tests/input_fixtures.hpp"

namespace tessaryn::optimizer {
namespace {

using namespace testing;

// Every event as a short text, in order.
struct Recorder {
  std::vector<std::string> events;

  // Both sinks capture this Recorder's address, so it must stay in place and outlive every call
  // made through `state`. Activity events other than snapshots, proofs and repairs leave no text.
  void attach(RunProgressState& state) {
    state.progress_sink = [this](const SolutionProgressEvent& e) {
      // std::to_string prints six decimals, so four characters give "0.10" for 0.1 but "10.2" for
      // 10.2.
      events.push_back("solution " + std::to_string(e.solution_index) + " at " +
                       std::to_string(e.elapsed_secs).substr(0, 4));
    };
    state.activity_sink = [this](const OptimizerActivityEvent& e) {
      if (const auto* snapshot = std::get_if<ElasticSnapshot>(&e)) {
        events.push_back("snapshot at " + std::to_string(snapshot->elapsed_secs).substr(0, 4));
      } else if (const auto* proof = std::get_if<ProofFound>(&e)) {
        events.push_back(std::string("proof ") + std::string(proof_name(proof->proof)));
      } else if (std::holds_alternative<RepairSuggested>(e)) {
        events.push_back("repair");
      }
    };
  }
};

// The single solution value decides whether the fixture's one relaxation is bent: 1 brings a
// "repair" with the summary, 0 brings none. `wall_time` is the solver's clock, not the one the
// events are stamped with.
cp_sat::CpSolverResponse solution(double wall_time, double bound, std::int64_t shortfall) {
  cp_sat::CpSolverResponse response;
  response.set_status(cp_sat::FEASIBLE);
  response.set_wall_time(wall_time);
  response.set_best_objective_bound(bound);
  response.add_solution(shortfall);
  return response;
}

struct Fixture {
  double now = 0.0;  // the run's clock
  OptimizerInput input;
  std::vector<Relaxation> relaxations{
      LessonShortfallRelaxation{LessonKind::Requirement, id(20), id(1), 0}};
  std::vector<std::vector<Literal>> avoidances;
  RunProgressState state;
  Recorder recorder;

  Fixture() {
    input.class_groups = {class_group(20, 20, {})};
    recorder.attach(state);
    // Reads `now` through `this`, so a Fixture must not be copied or moved once built.
    state.clock = [this] { return now; };
  }
  ReportContext context() { return {relaxations, input, avoidances, 4}; }
};

// Calls `step` with the run's clock at `seconds`.
template <class Step>
void at(Fixture& f, double seconds, Step step) {
  f.now = seconds;
  step();
}

TEST(SolveReporterTest, SummariesAtMostEveryTwoSeconds) {
  Fixture f;
  SolveReporter reporter(f.state, f.context(), std::nullopt);
  // Solution 1 is summarised at once. Solutions 2 and 3 come too soon after it, so the tick at 1.5
  // (1.4 s later) stays silent and the one at 2.2 sends the snapshot, without a repair because
  // solution 3 has no shortfall.
  at(f, 0.1, [&] { reporter.on_solution(solution(0.1, 0, 1)); });
  at(f, 1.1, [&] { reporter.on_solution(solution(1.1, 0, 1)); });
  at(f, 1.6, [&] { reporter.on_solution(solution(1.6, 0, 0)); });
  at(f, 1.5, [&] { reporter.tick(); });
  at(f, 2.2, [&] { reporter.tick(); });
  at(f, 2.7, [&] { reporter.tick(); });
  // Only 1.8 and 1.9 s have passed since the snapshot at 2.2, so solutions 4 and 5 go out without
  // one. finish sends no summary for them, although 2.8 s have gone by, and the tick at 9.0 adds
  // nothing after it.
  at(f, 4.0, [&] { reporter.on_solution(solution(4.0, 0, 0)); });
  at(f, 4.1, [&] { reporter.on_solution(solution(4.1, 0, 0)); });
  at(f, 5.0, [&] { reporter.finish(solution(5.0, 0, 0)); });
  at(f, 9.0, [&] { reporter.tick(); });
  EXPECT_EQ(f.recorder.events, (std::vector<std::string>{
                                   "solution 1 at 0.10", "snapshot at 0.10", "repair",
                                   "solution 2 at 1.10", "solution 3 at 1.60", "snapshot at 2.20",
                                   "solution 4 at 4.00", "solution 5 at 4.10"}));
}

TEST(SolveReporterTest, IndicesRunOnAcrossSolvesAndTheFirstOfEachIsSummarised) {
  Fixture f;
  {
    SolveReporter reporter(f.state, f.context(), std::nullopt);
    at(f, 0.5, [&] { reporter.on_solution(solution(0.5, 0, 0)); });
    at(f, 0.7, [&] { reporter.on_solution(solution(0.7, 0, 0)); });
  }
  f.state.begin_solve();
  // This reporter numbers its first solution 3, so the count must outlive the reporter that sent 1
  // and 2.
  SolveReporter second(f.state, f.context(), std::nullopt);
  // The solver's own clock starts again with each solve; the events keep the run's.
  at(f, 10.2, [&] { second.on_solution(solution(0.2, 0, 0)); });
  EXPECT_EQ(f.recorder.events, (std::vector<std::string>{"solution 1 at 0.50", "snapshot at 0.50",
                                                         "solution 2 at 0.70", "solution 3 at 10.2",
                                                         "snapshot at 10.2"}));
}

TEST(SolveReporterTest, ProofsAreSentOnceAndRuleMustBendNeverAfterSessionMustDrop) {
  // With 100 given to the reporter, bound 0.2 proves nothing, the first 3 sends ruleMustBend and
  // the first 150 sessionMustDrop; repeats are silent. Where 150 comes first, the later 3 sends
  // nothing.
  for (const auto& [bounds, expected] :
       {std::pair{std::vector<double>{0.2, 3, 3, 150, 150},
                  std::vector<std::string>{"proof ruleMustBend", "proof sessionMustDrop"}},
        std::pair{std::vector<double>{150, 3},
                  std::vector<std::string>{"proof sessionMustDrop"}}}) {
    Fixture f;
    f.state.progress_sink = nullptr;
    f.state.last_snapshot_time = 1e9;  // no summaries
    SolveReporter reporter(f.state, f.context(), 100);
    f.now = 0.1;
    for (double bound : bounds) reporter.on_solution(solution(0.1, bound, 0));
    EXPECT_EQ(f.recorder.events, expected);
  }
  Fixture off;
  off.state.last_snapshot_time = 1e9;
  off.now = 0.1;
  SolveReporter reporter(off.state, off.context(), std::nullopt);
  // Without the 100, even a bound of 500 sends no proof, neither here nor from finish.
  reporter.on_solution(solution(0.1, 500, 0));
  reporter.finish(solution(0.1, 500, 0));
  EXPECT_EQ(off.recorder.events, std::vector<std::string>{"solution 1 at 0.10"});
}

TEST(SolveReporterTest, ASolveKeepingEveryRuleOnceAnswersWithItsBestRosterThatBendsNone) {
  // Solutions as (objective, lessons missing); the last is the final response's.
  struct KeepCase {
    std::string name;
    bool keep_every_rule;
    std::vector<std::pair<double, std::int64_t>> solutions;
    cp_sat::CpSolverStatus final_status;
    double answer_objective;
    cp_sat::CpSolverStatus answer_status;
  };
  using cp_sat::FEASIBLE;
  using cp_sat::OPTIMAL;
  // In the second case 200 and 180 both keep every rule, so 180 is the answer although the solve
  // ended at 150. Its status drops from OPTIMAL to FEASIBLE, because the optimum was proven for
  // the 150 roster. OPTIMAL stands in the third case, where the last roster is itself the answer.
  const std::vector<KeepCase> cases = {
      {"a rule bent again after one kept them all",
       true,
       {{300, 1}, {200, 0}, {150, 1}},
       FEASIBLE,
       200,
       FEASIBLE},
      {"the cheapest of those keeping every rule",
       true,
       {{300, 1}, {200, 0}, {180, 0}, {150, 1}},
       OPTIMAL,
       180,
       FEASIBLE},
      {"the last keeps every rule", true, {{300, 1}, {200, 0}, {100, 0}}, OPTIMAL, 100, OPTIMAL},
      {"none keeps every rule", true, {{300, 1}, {250, 1}}, FEASIBLE, 250, FEASIBLE},
      {"off: the last solution", false, {{200, 0}, {150, 1}}, FEASIBLE, 150, FEASIBLE},
  };
  for (const KeepCase& keep : cases) {
    SCOPED_TRACE(keep.name);
    Fixture f;
    SolveReporter reporter(f.state, f.context(), std::nullopt, keep.keep_every_rule);
    cp_sat::CpSolverResponse last;
    for (const auto& [objective, missing] : keep.solutions) {
      last = solution(f.now, 10, missing);
      last.set_objective_value(objective);
      reporter.on_solution(last);
      f.now += 1.0;
    }
    // Changed only after the loop, so an answer taken from an earlier solution can have "final"
    // only if finish copies it over.
    last.set_status(keep.final_status);
    last.set_solution_info("final");
    const cp_sat::CpSolverResponse answer = reporter.finish(last);
    EXPECT_EQ(answer.objective_value(), keep.answer_objective);
    EXPECT_EQ(answer.status(), keep.answer_status);
    // The final response's bound and info stay the solve's.
    EXPECT_EQ(answer.best_objective_bound(), 10);
    EXPECT_EQ(answer.solution_info(), "final");
  }
}

TEST(SolveReporterTest, AtMostSixtyRepairEventsPerSummary) {
  Fixture f;
  f.relaxations.clear();
  cp_sat::CpSolverResponse response = solution(0.1, 0, 0);
  // solution() has already added one value; without clearing it, value i would not line up with
  // literal i.
  response.clear_solution();
  for (int i = 0; i < 75; ++i) {
    f.relaxations.push_back(
        OnCallRelaxation{static_cast<Literal>(i), class_slot(domain::DayOfWeek::Monday, 8)});
    response.add_solution(1);
  }
  SolveReporter reporter(f.state, f.context(), std::nullopt);
  reporter.on_solution(response);
  EXPECT_EQ(std::ranges::count(f.recorder.events, std::string("repair")), 60);
}

TEST(SolveReporterTest, AReportThreadThatCannotStartIsTheSolvesFailure) {
  Fixture f;
  SolveReporter reporter(f.state, f.context(), std::nullopt);
  // Stands in for the function that launches the thread and fails as std::thread does when the
  // system refuses one. start must return this as an error, not let it escape.
  const auto refused = [](std::function<void()>) -> std::thread {
    throw std::system_error(EAGAIN, std::generic_category());
  };
  auto thread = ReportThread::start(reporter, refused);
  ASSERT_FALSE(thread.has_value());
  EXPECT_EQ(thread.error().message,
            "cannot start the report thread: Resource temporarily unavailable");
}

TEST(SolveReporterTest, WhatTheReportThreadThrowsIsTheFailureItEndsWith) {
  Fixture f;
  SolveReporter reporter(f.state, f.context(), std::nullopt);
  std::mutex mutex;  // guards thrown
  std::condition_variable thrown_changed;
  bool thrown = false;
  bool throwing = false;  // written before the thread starts
  f.state.activity_sink = [&](const OptimizerActivityEvent&) {
    if (!throwing) return;
    {
      // The inner scope releases the mutex before the notification and the throw, so the waiting
      // test can take it at once.
      std::lock_guard lock(mutex);
      thrown = true;
    }
    thrown_changed.notify_all();
    throw std::bad_alloc();
  };
  // The first solution is summarised at once; the second waits for the report thread.
  reporter.on_solution(solution(0.0, 0, 0));
  f.now = 1.0;
  reporter.on_solution(solution(1.0, 0, 0));
  // Five seconds after the snapshot at 0.0 the waiting second solution is due. Both writes precede
  // start, and creating the thread makes them visible to it without a lock.
  f.now = 5.0;
  throwing = true;

  auto thread = ReportThread::start(reporter);
  ASSERT_TRUE(thread.has_value()) << thread.error().message;
  {
    std::unique_lock lock(mutex);
    // The time limit turns a sink that is never called into a failure, not a hang, and the
    // predicate covers a notification sent before the wait begins.
    ASSERT_TRUE(thrown_changed.wait_for(lock, std::chrono::minutes(1), [&] { return thrown; }));
  }
  const std::optional<OptimizerFailure> failure = (*thread)->finish();
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->message, "the report thread failed: std::bad_alloc");
}

}  // namespace
}  // namespace tessaryn::optimizer
