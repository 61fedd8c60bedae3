// The program with a solver program behind a wrapper script that does not exec it and starts a
// helper that keeps its output open: runs end in time, a stop is answered at once, and nothing
// of the solver outlives a run or the program.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "command_call.hpp"
#include "cp_sat/tests/fake_clasp.hpp"
#include "cp_sat/tests/scripted_clasps.hpp"
#include "demo_run.hpp"
#include "one_solver_worker.hpp"
#include "running_program.hpp"

namespace tessaryn::app::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace solver = cp_sat::testing;

// With the default workers, a 5 s run of the sanitized build on two cores now and then found its
// rosters without starting the solver program, and the wrapper was never tried.
class ServeWrappedSolver : public OneSolverWorkerTest {
 protected:
  const TemporaryFolder notes;
  const std::filesystem::path groups = notes.path() / "groups";
  const cp_sat::testing::FakeClasp clasp{solver::note_process_group(groups) +
                                         solver::kScriptedClasps[3].body};
};

// The engine's own bounds (the budget and a second, a stop within a second) are its tests'; here
// the run's read-out and store after the solve come on top, some 0.6 s in the sanitized build on
// a loaded machine with clasp itself as with the wrapper, so the bounds allow a second more.
// Before, such a wrapper made a run of 8 s answer after 13 s and a stop go unanswered.
TEST_F(ServeWrappedSolver, ARunEndsWithinItsBudgetAndAStopAtOnce) {
  ServedDemo served;
  ASSERT_FALSE(served.school.empty()) << served.program.error_output();

  constexpr int kBudget = 5;
  const Clock::time_point asked = Clock::now();
  RunCall budgeted = start_budgeted_run(served.program, served.school, kBudget);
  const Answer ended = budgeted.answer.get();
  const double took = std::chrono::duration<double>(Clock::now() - asked).count();
  ASSERT_EQ(ended.status, 200) << ended.body.substr(0, 300);
  EXPECT_LE(took, kBudget + 2.0);
  std::cout << "[ measured ] a run of " << kBudget << " s answered after " << took << " s\n";
  EXPECT_FALSE(solver::noted_process_groups(groups).empty());
  EXPECT_TRUE(solver::groups_end_within(solver::noted_process_groups(groups), 500ms));

  RunCall unbounded = start_run(served.program, served.school);
  ASSERT_FALSE(served.events.messages(unbounded.progress, 1, 90s).empty());
  const Clock::time_point stopped = Clock::now();
  EXPECT_EQ(call(served.program, "stop_optimizer", "{}").status, 200);
  ASSERT_EQ(unbounded.answer.wait_for(30s), std::future_status::ready);
  const double stop_took = std::chrono::duration<double>(Clock::now() - stopped).count();
  const Answer answered = unbounded.answer.get();
  EXPECT_EQ(answered.status, 200) << answered.body.substr(0, 300);
  EXPECT_LE(stop_took, 2.0);
  std::cout << "[ measured ] the stop answered after " << stop_took << " s\n";
  EXPECT_TRUE(solver::groups_end_within(solver::noted_process_groups(groups), 500ms));
}

// Killed while a solver runs (its reaper, the wrapper, the helper and the real clasp).
TEST_F(ServeWrappedSolver, NothingOfTheSolverOutlivesTheProgramKilled) {
  ServedDemo served;
  ASSERT_FALSE(served.school.empty()) << served.program.error_output();
  RunCall run = start_run(served.program, served.school);
  bool solving = false;
  for (const Clock::time_point give_up = Clock::now() + 90s; !solving && Clock::now() < give_up;) {
    const std::vector<pid_t> noted = solver::noted_process_groups(groups);
    solving = !noted.empty() && solver::living_members(noted.back()).size() >= 4;
    if (!solving) std::this_thread::sleep_for(10ms);
  }
  served.program.stop(SIGKILL);
  EXPECT_TRUE(solving);
  EXPECT_TRUE(solver::groups_end_within(solver::noted_process_groups(groups), 5s));
}

}  // namespace
}  // namespace tessaryn::app::testing
