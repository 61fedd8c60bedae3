#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cp_sat/src/engine/engine.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/solution_callback.hpp"
#include "cp_sat/tests/model_checker.hpp"
#include "cp_sat/tests/test_models.hpp"

namespace tessaryn::cp_sat {
namespace {

using testing::find_violation;
using testing::long_running_model;
using testing::workers;

class Collector final : public engine::SolutionCallback {
 public:
  void on_solution(const CpSolverResponse& response) override { solutions.push_back(response); }
  std::vector<CpSolverResponse> solutions;
};

// A hint naming every variable is reported as the first solution when the model holds for it,
// before any search has run (here the time allows none); one that breaks a rule never is.
TEST(HintedSolveTest, CompleteHintThatSolvesTheModelIsTheFirstSolution) {
  const CpModelProto unhinted = long_running_model();
  SatParameters first = workers(1);
  first.set_max_time_in_seconds(3);
  auto finder = engine::Engine::create();
  finder->set_parameters(first);
  const CpSolverResponse found = finder->solve(unhinted);
  ASSERT_TRUE(found.status() == FEASIBLE || found.status() == OPTIMAL) << found.solution_info();
  struct Case {
    const char* name;
    bool breaks_a_rule;
  };
  for (const Case hint_case : {Case{"a solution", false}, Case{"an item in two bins", true}}) {
    SCOPED_TRACE(hint_case.name);
    CpModelProto model = unhinted;
    std::vector<std::int64_t> hint(found.solution().begin(), found.solution().end());
    if (hint_case.breaks_a_rule) {
      // The first item's bins are variables 0-19: put it in one more.
      for (std::size_t var = 0; var < 20; ++var) {
        if (hint[var] == 0) {
          hint[var] = 1;
          break;
        }
      }
    }
    for (std::size_t var = 0; var < hint.size(); ++var) {
      model.mutable_solution_hint()->add_vars(static_cast<std::int32_t>(var));
      model.mutable_solution_hint()->add_values(hint[var]);
    }
    SatParameters parameters = workers(2);
    parameters.set_max_time_in_seconds(0.001);
    Collector collector;
    auto engine = engine::Engine::create();
    engine->set_parameters(parameters);
    engine->set_solution_callback(&collector);

    const CpSolverResponse response = engine->solve(model);

    for (const CpSolverResponse& solution : collector.solutions) {
      const auto& values = solution.solution();
      EXPECT_EQ(find_violation(model, {values.data(), static_cast<std::size_t>(values.size())}),
                std::nullopt);
    }
    if (hint_case.breaks_a_rule) continue;
    ASSERT_FALSE(collector.solutions.empty());
    const CpSolverResponse& first_solution = collector.solutions.front();
    EXPECT_EQ(std::vector<std::int64_t>(first_solution.solution().begin(),
                                        first_solution.solution().end()),
              hint);
    EXPECT_EQ(first_solution.objective_value(), found.objective_value());
    EXPECT_LE(first_solution.best_objective_bound(), found.objective_value());
    EXPECT_EQ(response.status(), FEASIBLE) << response.solution_info();
    EXPECT_LE(response.objective_value(), found.objective_value());
  }
}

}  // namespace
}  // namespace tessaryn::cp_sat
