/*
 * Runs CpSatSession end to end and checks what comes back: status, objective, bound, values, and
 * the solution_info text or error cause that tells how a solve ended. Small models have an optimum
 * that can be worked out by hand; long_running_model() and pigeonhole_model() keep a search busy
 * so that limits, stops, callbacks and a second solve can meet it halfway. A failure to run
 * arrives as an error in the returned value, while a search that was cut short, refused or
 * infeasible is an ordinary response. Tests that start a thread join it before they assert.
 */
#include "cp_sat/src/ffi/cp_sat_session.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "cp_sat/src/model/model_builder.hpp"
#include "cp_sat/tests/model_checker.hpp"
#include "cp_sat/tests/test_models.hpp"

namespace tessaryn::cp_sat {
namespace {

using testing::find_violation;
using testing::long_running_model;
using testing::workers;
using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the system time during a solve cannot upset the
// bounds checked with it.
double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(CpSatSessionTest, SolvesASmallOptimisationToOptimality) {
  ModelBuilder builder;
  const Literal a = builder.new_bool_var();
  const Literal b = builder.new_bool_var();
  const Literal c = builder.new_bool_var();
  // At most one here and at least one below leave exactly one variable true, so the candidates
  // cost 5, 3 and 4 and b wins with 3.
  builder.add_constraint(AtMostOne{{a, b, c}});
  LinearExpr at_least_one;
  for (Literal x : {a, b, c}) at_least_one.add_literal(x);
  builder.add_linear_constraint(std::move(at_least_one), 1, ModelBuilder::kNoUpperBound);
  LinearExpr cost = LinearExpr::from_weighted_literal(a, 5);
  cost.add_expr(LinearExpr::from_weighted_literal(b, 3));
  cost.add_expr(LinearExpr::from_weighted_literal(c, 4));
  builder.minimize(std::move(cost));

  const CpSolverResponse response = CpSatSession().solve(builder.model(), workers(1)).value();

  EXPECT_EQ(response.status(), OPTIMAL) << response.solution_info();
  EXPECT_EQ(response.objective_value(), 3);
  EXPECT_EQ(response.best_objective_bound(), 3);
  // Values come in the order in which the variables were created: a = 0, b = 1, c = 0.
  EXPECT_EQ(std::vector<std::int64_t>(response.solution().begin(), response.solution().end()),
            (std::vector<std::int64_t>{0, 1, 0}));
  EXPECT_GT(response.wall_time(), 0);
}

TEST(CpSatSessionTest, ASolveThatTakesTheModelEmptiesItAndAnswersTheSame) {
  ModelBuilder builder;
  const Literal a = builder.new_bool_var();
  const Literal b = builder.new_bool_var();
  builder.add_constraint(AtMostOne{{a, b}});
  // With negative weights, leaving both variables at 0 costs 0 and taking b costs -3, the least
  // that the at-most-one rule allows.
  LinearExpr cost = LinearExpr::from_weighted_literal(a, -2);
  cost.add_expr(LinearExpr::from_weighted_literal(b, -3));
  builder.minimize(std::move(cost));
  const auto ignore = [](const CpSolverResponse&) {};
  // Solved first, because take_model() below leaves the builder without variables.
  const CpSolverResponse kept =
      CpSatSession().solve_with_callback(builder.model(), workers(1), ignore).value();
  ArenaModel model = builder.take_model();
  EXPECT_EQ(builder.model().variables_size(), 0);
  const CpSolverResponse taken =
      CpSatSession().solve_with_callback(std::move(model), workers(1), ignore).value();
  // The moved-from object is read deliberately: the solve has to take the model over and leave a
  // null pointer behind.
  EXPECT_EQ(model.model, nullptr);
  EXPECT_EQ(taken.status(), OPTIMAL);
  EXPECT_EQ(taken.objective_value(), kept.objective_value());
  EXPECT_EQ(std::vector<std::int64_t>(taken.solution().begin(), taken.solution().end()),
            (std::vector<std::int64_t>{0, 1}));
}

TEST(CpSatSessionTest, IntegerVariablesOffsetAndScalingReachTheReportedObjective) {
  ModelBuilder builder;
  // The arguments are upper bounds. A unit of y costs less than one of x, so y goes to its bound 4
  // and x supplies the remaining 2.
  const Literal x = builder.new_int_var(5);
  const Literal y = builder.new_int_var(4);
  LinearExpr sum;  // x + y >= 6
  sum.add_literal(x);
  sum.add_literal(y);
  builder.add_linear_constraint(std::move(sum), 6, ModelBuilder::kNoUpperBound);
  LinearExpr cost = LinearExpr::from_weighted_literal(x, 3);  // 3x + 2y + 7
  cost.add_expr(LinearExpr::from_weighted_literal(y, 2));
  // A negated literal of weight 7 contributes 7 - 7z, which puts an offset of 7 into the
  // objective; adding 7z then cancels z.
  LinearExpr constant = LinearExpr::from_weighted_literal(negated(builder.new_bool_var()), 7);
  // The literal 2 is z by its index: x and y took 0 and 1, and the line above created z. Another
  // variable created before it would shift this number.
  constant.add_expr(LinearExpr::from_weighted_literal(2, 7));  // 7(1 - z) + 7z = 7
  cost.add_expr(std::move(constant));
  builder.minimize(std::move(cost));
  CpModelProto model = builder.model();
  model.mutable_objective()->set_scaling_factor(0.5);

  const CpSolverResponse response = CpSatSession().solve(model, workers(1)).value();

  ASSERT_EQ(response.status(), OPTIMAL) << response.solution_info();
  // z is left unchecked: it cancels out of the cost, so either value is optimal.
  EXPECT_EQ(response.solution(0), 2);
  EXPECT_EQ(response.solution(1), 4);
  // 3 * 2 = 6, 2 * 4 = 8 and the offset 7 make 21; the factor applies to the whole sum, offset
  // included, and gives 10.5.
  EXPECT_DOUBLE_EQ(response.objective_value(), 0.5 * (6 + 8 + 7));
  EXPECT_DOUBLE_EQ(response.best_objective_bound(), response.objective_value());
}

TEST(CpSatSessionTest, ModelWithoutObjectiveIsOptimalOnItsFirstSolution) {
  ModelBuilder builder;
  const Literal a = builder.new_bool_var();
  const Literal b = builder.new_bool_var();
  // a >= 1 - b is the same as a + b >= 1.
  builder.add_ge(a, negated(b));  // a or b

  const CpSolverResponse response = CpSatSession().solve(builder.model(), workers(1)).value();

  ASSERT_EQ(response.status(), OPTIMAL);
  // Three assignments satisfy the rule and none is preferred, so only the rule is checked.
  EXPECT_GE(response.solution(0) + response.solution(1), 1);
  EXPECT_EQ(response.objective_value(), 0);
}

TEST(CpSatSessionTest, ContradictoryRulesAreInfeasible) {
  ModelBuilder builder;
  const Literal a = builder.new_bool_var();
  const Literal b = builder.new_bool_var();
  builder.add_constraint(AtMostOne{{a, b}});
  LinearExpr both;
  both.add_literal(a);
  both.add_literal(b);
  // Bounds of 2 and 2 demand that both variables are true, which the at-most-one rule forbids.
  builder.add_linear_constraint(std::move(both), 2, 2);
  builder.minimize(LinearExpr::from_weighted_literal(a, 1));

  const CpSolverResponse response = CpSatSession().solve(builder.model(), workers(1)).value();

  EXPECT_EQ(response.status(), INFEASIBLE);
  EXPECT_TRUE(response.solution().empty());
}

TEST(CpSatSessionTest, MissingClaspIsAFailureThatNamesIt) {
  // Copied into a string at once, because the pointer from getenv may no longer be valid after
  // setenv.
  const std::string path = std::getenv("PATH");
  ::setenv("PATH", "/nonexistent", 1);
  // PATH is put back directly after this call and before the assertions, since a failing ASSERT
  // leaves the test and would leave the broken value to later tests.
  const auto answer = CpSatSession().solve(long_running_model(), workers(1));
  ::setenv("PATH", path.c_str(), 1);
  ASSERT_FALSE(answer.has_value());
  EXPECT_NE(answer.error().cause.find("\"clasp\" was not found"), std::string::npos)
      << answer.error().cause;
}

TEST(CpSatSessionTest, EmptyModelIsSolved) {
  // The parameters are left at their defaults too. Without variables the empty assignment is the
  // one solution, so OPTIMAL comes with an empty solution list.
  const CpSolverResponse response = CpSatSession().solve(CpModelProto(), SatParameters()).value();
  EXPECT_EQ(response.status(), OPTIMAL) << response.solution_info();
  EXPECT_TRUE(response.solution().empty());
}

// With four workers the neighbourhood rounds run side by side and call back from their threads.
TEST(CpSatSessionTest, CallbackSeesStrictlyImprovingSolutionsBeforeTheSolveReturns) {
  const CpModelProto model = long_running_model();
  for (const int worker_count : {1, 4}) {
    SCOPED_TRACE(worker_count);
    SatParameters parameters = workers(worker_count);
    // Long enough for a first solution on a loaded machine.
    parameters.set_max_time_in_seconds(5.0);
    std::vector<double> objectives;
    // Becomes true only after the solve has returned, so a late callback from a worker thread
    // would be caught.
    bool solve_returned = false;

    const CpSolverResponse response =
        CpSatSession()
            .solve_with_callback(
                model, parameters,
                [&](const CpSolverResponse& solution) {
                  EXPECT_FALSE(solve_returned);
                  // A solution reported on the way carries no proof, so its status is FEASIBLE.
                  EXPECT_EQ(solution.status(), FEASIBLE);
                  const auto& values = solution.solution();
                  EXPECT_EQ(find_violation(
                                model, {values.data(), static_cast<std::size_t>(values.size())}),
                            std::nullopt);
                  EXPECT_LE(solution.best_objective_bound(), solution.objective_value());
                  // Pushed without a lock: the test relies on callbacks coming one at a time, even
                  // when several threads report.
                  objectives.push_back(solution.objective_value());
                })
            .value();
    solve_returned = true;

    ASSERT_EQ(response.status(), FEASIBLE) << response.solution_info();
    ASSERT_FALSE(objectives.empty());
    // Compares each cost with the one before. The comparison is strict, so costs of 900, 850, 850
    // would fail on the last pair.
    for (std::size_t i = 1; i < objectives.size(); ++i) {
      EXPECT_LT(objectives[i], objectives[i - 1]);
    }
    EXPECT_EQ(response.objective_value(), objectives.back());
    EXPECT_LE(response.best_objective_bound(), response.objective_value());
    // Neither a proof nor a stop ends this search early, so it has to use its full limit.
    EXPECT_GE(response.wall_time(), 5.0);
    EXPECT_LT(response.wall_time(), 30.0);
  }
}

TEST(CpSatSessionTest, StalledOptimisationStartsAgainFromItsBestSolution) {
  // Fifteen pigeons for 14 holes: at least one stays unplaced, so no solution costs less than 1.
  const CpModelProto model = testing::pigeonhole_model(14);
  SatParameters parameters = workers(1);
  parameters.set_max_time_in_seconds(4);
  std::vector<CpSolverResponse> solutions;
  const CpSolverResponse response = CpSatSession()
                                        .solve_with_callback(model, parameters,
                                                             [&](const CpSolverResponse& solution) {
                                                               // Copied whole, since the checks run after the
                                                               // solve.
                                                               solutions.push_back(solution);
                                                             })
                                        .value();

  ASSERT_EQ(response.status(), FEASIBLE) << response.solution_info();
  // This text is the evidence that the search went through rounds and did not just run once to the
  // limit.
  EXPECT_NE(response.solution_info().find(" rounds"), std::string::npos)
      << response.solution_info();
  ASSERT_FALSE(solutions.empty());
  for (std::size_t i = 0; i < solutions.size(); ++i) {
    const auto& values = solutions[i].solution();
    EXPECT_EQ(find_violation(model, {values.data(), static_cast<std::size_t>(values.size())}),
              std::nullopt);
    if (i > 0) {
      EXPECT_LT(solutions[i].objective_value(), solutions[i - 1].objective_value());
    }
  }
  EXPECT_EQ(response.objective_value(), 1);
  EXPECT_EQ(response.objective_value(), solutions.back().objective_value());
  // The bound may still lie below 1 when the proof is unfinished; above 1 it would contradict the
  // solution in hand.
  EXPECT_LE(response.best_objective_bound(), 1);
}

// With two workers the local search finds the optimum 1 at once, above the objective's lower
// bound 0: it must not call the solution optimal, and clasp cannot prove it in the time.
TEST(CpSatSessionTest, LocalSearchSolutionAboveTheLowerBoundIsNotCalledOptimal) {
  const CpModelProto model = testing::pigeonhole_model(14);
  SatParameters parameters = workers(2);
  parameters.set_max_time_in_seconds(1.5);
  std::vector<CpSolverResponse> solutions;
  const CpSolverResponse response = CpSatSession()
                                        .solve_with_callback(model, parameters,
                                                             [&](const CpSolverResponse& solution) {
                                                               solutions.push_back(solution);
                                                             })
                                        .value();

  ASSERT_EQ(response.status(), FEASIBLE) << response.solution_info();
  ASSERT_FALSE(solutions.empty());
  for (const CpSolverResponse& solution : solutions) {
    const auto& values = solution.solution();
    EXPECT_EQ(find_violation(model, {values.data(), static_cast<std::size_t>(values.size())}),
              std::nullopt);
  }
  EXPECT_EQ(response.objective_value(), 1);
  EXPECT_LE(response.best_objective_bound(), 1);
}

TEST(CpSatSessionTest, FractionalTimeLimitEndsTheSearch) {
  const CpModelProto model = long_running_model();
  SatParameters parameters = workers(2);
  // A limit cut to whole seconds would become 0 and end the solve before the lower check below is
  // met.
  parameters.set_max_time_in_seconds(0.4);
  const auto start = Clock::now();
  const CpSolverResponse response = CpSatSession().solve(model, parameters).value();
  EXPECT_GE(seconds_since(start), 0.4);
  EXPECT_LT(seconds_since(start), 3.0);
  // On a loaded machine the limit may come before the first solution.
  EXPECT_TRUE(response.status() == FEASIBLE || response.status() == UNKNOWN);
  EXPECT_NE(response.solution_info().find("time limit"), std::string::npos);
}

// The caller's deadline is the solve's, beside the parameters' limit: the earlier of the two
// ends it, whichever it is.
TEST(CpSatSessionTest, EarlierOfTheDeadlineAndTheTimeLimitEndsTheSolve) {
  using std::chrono::seconds;
  struct Case {
    const char* name;
    // When empty, the parameter is not set at all, which differs from a limit of 0 seconds.
    std::optional<double> time_limit;
    // Added to the time at which the case starts its solve, so earlier cases do not use it up.
    // Zero or a negative value means already passed.
    Clock::duration deadline_in;
    const char* ending;
  };
  // The first three cases have no time left at the start, twice through the deadline and once
  // through the limit of 0. Where the other value is 600 seconds, it must not win.
  const Case cases[] = {
      {"deadline passed, no limit", std::nullopt, -seconds(1),
       "time limit reached before the search"},
      {"deadline passed, a long limit", 600.0, seconds(0), "time limit reached before the search"},
      {"no time left by the limit, a far deadline", 0.0, seconds(600),
       "time limit reached before the search"},
      {"the deadline in the search, no limit", std::nullopt, std::chrono::milliseconds(500),
       "time limit reached"},
  };
  const CpModelProto model = long_running_model();
  for (const Case& limits : cases) {
    SCOPED_TRACE(limits.name);
    SatParameters parameters = workers(2);
    if (limits.time_limit) parameters.set_max_time_in_seconds(*limits.time_limit);

    const CpSolverResponse response =
        CpSatSession().solve(model, parameters, Clock::now() + limits.deadline_in).value();

    EXPECT_TRUE(response.status() == FEASIBLE || response.status() == UNKNOWN);
    EXPECT_NE(response.solution_info().find(limits.ending), std::string::npos)
        << response.solution_info();
  }
}

// Soon after the first solution the search is in its first full round; later, with four
// workers, in neighbourhood rounds side by side.
TEST(CpSatSessionTest, StopFromAnotherThreadEndsTheSolveWithItsBestSolution) {
  const CpModelProto model = long_running_model();
  struct Case {
    int workers;
    // Counted from the first solution and not from the start, so that the stopped solve has a
    // solution to return.
    std::chrono::milliseconds after_first_solution;
  };
  for (const Case stop_case :
       {Case{1, std::chrono::milliseconds(200)}, Case{4, std::chrono::milliseconds(2500)}}) {
    SCOPED_TRACE(stop_case.workers);
    const CpSatSession session;
    std::promise<void> first_solution;
    // The thread holds its own copy of the session. Stopping the copy has to end the solve on the
    // original, so the test needs copies to share their stop state.
    std::thread stopper([stop_handle = session, found = first_solution.get_future(),
                         wait = stop_case.after_first_solution] {
      found.wait();
      std::this_thread::sleep_for(wait);
      stop_handle.stop();
    });
    bool told = false;
    double last_objective = 0;
    const auto start = Clock::now();
    const CpSolverResponse response =
        session
            .solve_with_callback(model, workers(stop_case.workers),
                                 [&](const CpSolverResponse& solution) {
                                   last_objective = solution.objective_value();
                                   // A promise can be set once and a second set_value throws;
                                   // exchange returns false on the first call alone.
                                   if (!std::exchange(told, true)) first_solution.set_value();
                                 })
            .value();
    const double elapsed = seconds_since(start);
    if (!told) first_solution.set_value();  // releases the stopper after a failed solve
    // Joined before the checks and before the loop's locals are destroyed: destroying a joinable
    // std::thread terminates the program.
    stopper.join();

    // The stop comes 0.2 or 2.5 seconds after the first solution. No time limit is set, so the
    // solve depends on that stop to end in time.
    EXPECT_LT(elapsed, 10.0);
    EXPECT_EQ(response.status(), FEASIBLE);
    EXPECT_FALSE(response.solution().empty());
    // The answer has to be the last solution reported; a better one kept back from the callback
    // would show here.
    EXPECT_EQ(response.objective_value(), last_objective);
    EXPECT_NE(response.solution_info().find("stopped"), std::string::npos);
  }
}

TEST(CpSatSessionTest, StopBeforeTheSolveIsStickyAndStartsNoSearch) {
  const CpModelProto model = long_running_model();
  const CpSatSession session;
  session.stop();
  // The second pass shows that the first solve did not use up the stop.
  for (int solve = 0; solve < 2; ++solve) {
    const CpSolverResponse response = session.solve(model, workers(1)).value();
    EXPECT_EQ(response.status(), UNKNOWN);
    EXPECT_TRUE(response.solution().empty());
    EXPECT_EQ(response.solution_info(), "stopped before the search");
  }
}

TEST(CpSatSessionTest, FailingCallbackStopsTheSearchAndFailsTheSolveWithItsCause) {
  const CpModelProto model = long_running_model();
  int calls = 0;
  const auto start = Clock::now();
  // The exception does not pass through the solve: its what() text becomes the error's cause,
  // behind a fixed prefix.
  const auto response =
      CpSatSession().solve_with_callback(model, workers(1), [&](const CpSolverResponse&) {
        ++calls;
        throw std::runtime_error("sink failed");
      });
  ASSERT_FALSE(response.has_value());
  EXPECT_EQ(response.error().cause, "the solution callback failed: sink failed");
  // No further solution may be reported after the throw.
  EXPECT_EQ(calls, 1);
  // The model runs without a time limit: ending at all shows the search was stopped.
  EXPECT_LT(seconds_since(start), 30.0);
}

TEST(CpSatSessionTest, SecondSolveAtTheSameTimeIsRefused) {
  const CpSatSession session;
  std::promise<void> first_solution;
  std::future<void> found = first_solution.get_future();
  bool told = false;
  // This solve has no time limit and runs until stop() below; its answer is not looked at.
  std::thread solver([&] {
    session.solve_with_callback(long_running_model(), workers(1), [&](const CpSolverResponse&) {
      if (!std::exchange(told, true)) first_solution.set_value();
    });
  });
  // A first solution proves that the other solve is under way. After 20 seconds without one the
  // test still goes on, so that the thread is stopped and joined before the failure is raised.
  const bool running = found.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  const CpSolverResponse second = session.solve(long_running_model(), workers(1)).value();
  session.stop();
  solver.join();

  // Asserted after the join, because a failing ASSERT returns from the test and a thread still
  // joinable at that point would terminate the program.
  ASSERT_TRUE(running);
  // The refusal is a response with a status and not an error, which is why value() above succeeds.
  EXPECT_EQ(second.status(), MODEL_INVALID);
  EXPECT_EQ(second.solution_info(), "another solve is running on this session");
}

// Runs `body` in a child process that can open no further file descriptor.
void expect_without_descriptors(const std::function<bool()>& prepare,
                                const std::function<bool()>& body) {
  // The exit codes tell the outcomes apart: 0 passed, 1 the body's check failed, 2 the preparation
  // failed, 3 the limit could not be set. _Exit skips destructors and exit handlers.
  const auto run = [&] {
    // Has to come before the limit, since it may open descriptors itself.
    if (!prepare()) std::_Exit(2);
    rlimit limit{};
    // A new descriptor's number must lie below the limit. With 3, just 0 to 2 remain, normally the
    // standard streams, while descriptors already open keep working.
    limit.rlim_cur = limit.rlim_max = 3;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) std::_Exit(3);
    std::_Exit(body() ? 0 : 1);
  };
  // EXPECT_EXIT runs this in a child, so the lowered limit does not reach the other tests.
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

TEST(CpSatSessionTest, MissingDescriptorsAreAFailureNotAnAbort) {
  ModelBuilder builder;
  // One variable fixed to 1 and no objective: the model is solved easily, so a failure points to
  // the descriptors and not to the search.
  builder.add_linear_constraint(LinearExpr::from_weighted_literal(builder.new_bool_var(), 1), 1, 1);
  const CpModelProto model = builder.model();
  // A first solve before the limit lets the sanitizers' type checks run from their cache:
  // without a descriptor they could not check memory.
  const auto warm_up = [&] {
    return CpSatSession().solve(model, workers(1)).value().status() == OPTIMAL;
  };
  // Before the first solve a session holds no descriptor: creating one still works.
  expect_without_descriptors(warm_up, [&] {
    // A new session has to create its eventfd under the limit and fails there, before clasp is
    // started.
    const auto answer = CpSatSession().solve(model, workers(1));
    return !answer &&
           answer.error().cause.starts_with("cannot start the search: cannot create an eventfd");
  });
  // After one: starting clasp fails.
  std::optional<CpSatSession> session;
  expect_without_descriptors(
      [&] {
        // Created and used once before the limit, so this session already has its eventfd; its
        // second solve gets past that step and fails at the pipes.
        session.emplace();
        return session->solve(model, workers(1)).value().status() == OPTIMAL;
      },
      [&] {
        const auto answer = session->solve(model, workers(1));
        return !answer &&
               answer.error().cause.find("cannot create the pipes to clasp") != std::string::npos;
      });
}

}  // namespace
}  // namespace tessaryn::cp_sat
