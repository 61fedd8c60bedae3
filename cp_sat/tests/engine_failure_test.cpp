// Failures of the engine itself (a thread, the clasp child, its output) are answered as an
// internal solver failure naming the cause, never as an empty or ordinary response.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cp_sat/src/engine/engine.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/model_validation.hpp"
#include "cp_sat/tests/failing_clasps.hpp"
#include "cp_sat/tests/fake_clasp.hpp"
#include "cp_sat/tests/test_models.hpp"

namespace tessaryn::cp_sat {
namespace {

using testing::FailingClasp;
using testing::FakeClasp;
using testing::kFailingClasps;
using testing::long_running_model;
using testing::workers;

constexpr auto kFarDeadline = std::chrono::minutes(5);

CpSolverResponse solve(engine::Engine& engine, const SatParameters& parameters) {
  engine.set_parameters(parameters);
  return engine.solve(long_running_model(), std::nullopt);
}

TEST(EngineFailureTest, LocalSearchThreadThatCannotStartIsAnInternalFailure) {
  auto engine = engine::Engine::create();
  engine->set_thread_starter_for_tests([](std::function<void()>) -> std::thread {
    throw std::system_error(EAGAIN, std::generic_category());
  });

  const CpSolverResponse response = solve(*engine, workers(2));

  EXPECT_EQ(response.status(), UNKNOWN);
  EXPECT_EQ(response.solution_info(),
            "internal solver failure: cannot start the local search thread: "
            "Resource temporarily unavailable");
  EXPECT_TRUE(response.solution().empty());
}

// Out of memory on one thread of the search: the solve ends (every other thread with it) with
// that failure, keeping a solution found before it.
TEST(EngineFailureTest, ExceptionOnAThreadOfTheSearchEndsTheSolveAsAnInternalFailure) {
  struct Case {
    const char* name;
    engine::EngineStep failing;
    int workers;
  };
  const Case cases[] = {
      // Two neighbourhood workers: the other one must end too.
      {"a neighbourhood drawing", engine::EngineStep::kNeighbourhoodDraw, 4},
      // Two local searches: the one that builds the rows fails, the other waits for them.
      {"a local search", engine::EngineStep::kLocalSearch, 4},
  };
  for (const Case& failure : cases) {
    SCOPED_TRACE(failure.name);
    auto engine = engine::Engine::create();
    engine->set_parameters(workers(failure.workers));
    std::atomic<bool> failed{false};
    engine->set_step_hook_for_tests([&](engine::EngineStep step) {
      if (step == failure.failing && !failed.exchange(true)) throw std::bad_alloc();
    });

    // Far beyond the time the failure needs: the solve must end with it, not with the time.
    const CpSolverResponse response =
        engine->solve(long_running_model(), std::chrono::steady_clock::now() + kFarDeadline);

    EXPECT_TRUE(failed.load());
    EXPECT_NE(response.solution_info().find("internal solver failure: std::bad_alloc"),
              std::string::npos)
        << response.solution_info();
    EXPECT_EQ(response.solution_info().find("time limit reached"), std::string::npos)
        << response.solution_info();
    if (response.status() == UNKNOWN) {
      EXPECT_EQ(response.solution_info(), "internal solver failure: std::bad_alloc");
    } else {
      EXPECT_EQ(response.status(), FEASIBLE) << response.solution_info();
      EXPECT_FALSE(response.solution().empty());
    }
  }
}

TEST(EngineFailureTest, ClaspThatFailsIsAnInternalFailureNamingTheCause) {
  for (const FailingClasp& failure : kFailingClasps) {
    SCOPED_TRACE(failure.name);
    const FakeClasp clasp(failure.script);
    auto engine = engine::Engine::create();

    const CpSolverResponse response = solve(*engine, workers(1));

    EXPECT_EQ(response.status(), UNKNOWN);
    EXPECT_TRUE(response.solution_info().starts_with("internal solver failure: "))
        << response.solution_info();
    EXPECT_NE(response.solution_info().find(failure.cause), std::string::npos)
        << response.solution_info();
  }
}

// x + y >= 1, minimise 2x + y, hinted with x = 1, y = 0: a solution, not the best, and none
// of its measures can come down on its own.
CpModelProto hinted_model() {
  ModelBuilder builder;
  const Literal x = builder.new_bool_var();
  const Literal y = builder.new_bool_var();
  LinearExpr sum;
  sum.add_literal(x);
  sum.add_literal(y);
  builder.add_linear_constraint(sum, 1, ModelBuilder::kNoUpperBound);
  LinearExpr cost = LinearExpr::from_weighted_literal(x, 2);
  cost.add_literal(y);
  builder.minimize(cost);
  builder.add_hint(x, 1);
  builder.add_hint(y, 0);
  return builder.model();
}

TEST(EngineFailureTest, FailureAfterAHintedSolutionKeepsThatSolution) {
  struct Case {
    const char* name;
    const char* script;  // of the fake clasp; none: no clasp at all
    const char* cause;
  };
  const Case cases[] = {
      {"no clasp", nullptr, "\"clasp\" was not found"},
      {"clasp dies", "cat > /dev/null; echo 'out of memory' >&2; exit 1", "clasp failed"},
  };
  for (const Case& failure : cases) {
    SCOPED_TRACE(failure.name);
    std::optional<FakeClasp> clasp;
    const std::string path = std::getenv("PATH");
    if (failure.script != nullptr) {
      clasp.emplace(failure.script);
    } else {
      ::setenv("PATH", "/nonexistent", 1);
    }
    auto engine = engine::Engine::create();
    engine->set_parameters(workers(1));

    const CpSolverResponse response = engine->solve(hinted_model(), std::nullopt);
    ::setenv("PATH", path.c_str(), 1);
    clasp.reset();

    EXPECT_EQ(response.status(), FEASIBLE) << response.solution_info();
    EXPECT_EQ(std::vector<std::int64_t>(response.solution().begin(), response.solution().end()),
              (std::vector<std::int64_t>{1, 0}));
    EXPECT_EQ(response.objective_value(), 2);
    EXPECT_FALSE(response.solution_info().starts_with("internal solver failure: "))
        << response.solution_info();
    EXPECT_NE(response.solution_info().find(failure.cause), std::string::npos)
        << response.solution_info();
  }
}

TEST(EngineFailureTest, RefusedModelKeepsItsReason) {
  ModelBuilder builder;
  const Literal wide = builder.new_int_var(engine::kMaxDomainSize + 1);
  builder.add_linear_constraint(LinearExpr::from_weighted_literal(wide, 1), 0, 5);
  auto engine = engine::Engine::create();

  const CpSolverResponse response = engine->solve(builder.model(), std::nullopt);

  EXPECT_EQ(response.status(), MODEL_INVALID);
  EXPECT_NE(response.solution_info().find("larger than the 1048576 values the solver takes"),
            std::string::npos)
      << response.solution_info();
}

}  // namespace
}  // namespace tessaryn::cp_sat
