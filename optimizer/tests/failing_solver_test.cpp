// Runs whose solver program fails: the run keeps a roster it has and says why the solver
// failed, and without one ends with that failure.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "cp_sat/tests/failing_clasps.hpp"
#include "cp_sat/tests/fake_clasp.hpp"
#include "optimizer/src/run/roster_optimizer.hpp"
#include "optimizer/src/solve/solver_parameters.hpp"
#include "optimizer/tests/small_schools.hpp"

namespace tessaryn::optimizer {
namespace {

using cp_sat::testing::FailingClasp;
using cp_sat::testing::FakeClasp;
using cp_sat::testing::kFailingClasps;

constexpr std::string_view kPrefix = "internal solver failure: ";

// One worker: no local search, so every solution comes from the hint or from the solver program.
class FailingSolverTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv(kWorkersVariable, "1", 1); }
  void TearDown() override { ::unsetenv(kWorkersVariable); }
};

struct RunOutcome {
  std::expected<roster::RosterSolution, OptimizerRunError> roster;
  std::vector<std::string> failures;  // the solverFailed messages
  // How many solutions had been reported when each of them came.
  std::vector<std::size_t> solutions_before;
};

// The sinks are called one call at a time.
RunOutcome run(const OptimizerInput& input, const roster::RosterSolution* previous) {
  RunOutcome outcome;
  std::size_t solutions = 0;
  outcome.roster = CpSatOptimizer().run(
      input, 10.0, CancelToken::create(), previous,
      [&](const SolutionProgressEvent&) { ++solutions; },
      [&](const OptimizerActivityEvent& event) {
        if (const auto* failed = std::get_if<SolverFailed>(&event)) {
          outcome.failures.push_back(failed->message);
          outcome.solutions_before.push_back(solutions);
        }
      });
  return outcome;
}

void expect_names(const std::string& message, const FailingClasp& solver) {
  EXPECT_TRUE(message.starts_with(kPrefix)) << message;
  EXPECT_NE(message.find(solver.cause), std::string::npos) << message;
}

TEST_F(FailingSolverTest, AfterAFirstRosterTheRunKeepsItAndSaysWhyTheSolverFailed) {
  const OptimizerInput input = testing::small_school(3);
  // The roster of a sound run is the next run's hint: its solves have it before the solver runs.
  const RunOutcome sound = run(input, nullptr);
  ASSERT_TRUE(sound.roster.has_value()) << sound.roster.error().message();
  EXPECT_TRUE(sound.failures.empty());

  for (const FailingClasp& solver : kFailingClasps) {
    SCOPED_TRACE(solver.name);
    const FakeClasp fake(solver.script);
    const RunOutcome failed = run(input, &*sound.roster);
    ASSERT_TRUE(failed.roster.has_value()) << failed.roster.error().message();
    EXPECT_EQ(failed.roster->assignments.size(), sound.roster->assignments.size());
    for (const std::string& message : failed.failures) expect_names(message, solver);
    // A solve that has its hinted roster when the solver fails says so too.
    EXPECT_TRUE(std::ranges::any_of(failed.solutions_before, [](std::size_t n) { return n > 0; }));
  }
}

TEST_F(FailingSolverTest, WithoutARosterTheRunEndsWithTheSolversFailure) {
  for (const FailingClasp& solver : kFailingClasps) {
    SCOPED_TRACE(solver.name);
    const FakeClasp fake(solver.script);
    const RunOutcome failed = run(testing::small_school(3), nullptr);
    ASSERT_FALSE(failed.roster.has_value());
    EXPECT_EQ(failed.roster.error().setup_error(), nullptr);
    expect_names(failed.roster.error().message(), solver);
    ASSERT_FALSE(failed.failures.empty());
    EXPECT_EQ(failed.failures.front(), failed.roster.error().message());
  }
}

}  // namespace
}  // namespace tessaryn::optimizer
