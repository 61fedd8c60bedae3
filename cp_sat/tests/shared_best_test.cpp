// The best solution that every round offers its models to: a better one is kept and reported;
// one that costs as much and differs is kept unreported when the round accepts no worse, so
// that the next neighbourhoods are drawn from it, and the search still answers with the last
// one reported.

#include "cp_sat/src/engine/shared_best.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "cp_sat/src/engine/aspif_translation.hpp"
#include "cp_sat/src/engine/clasp_arguments.hpp"
#include "cp_sat/src/engine/least_measures.hpp"
#include "cp_sat/src/engine/linear_rows.hpp"
#include "cp_sat/src/engine/search_context.hpp"
#include "cp_sat/src/engine/solution_callback.hpp"
#include "cp_sat/src/engine/wake_signal.hpp"
#include "cp_sat/src/model/model_builder.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

using Values = std::vector<std::int64_t>;
using Acceptance = SharedBest::Acceptance;

// Exactly one of five placed; the first three cost 1, the fourth nothing, the fifth 2.
CpModelProto one_of_five() {
  ModelBuilder builder;
  std::vector<Literal> x;
  for (int i = 0; i < 5; ++i) x.push_back(builder.new_bool_var());
  LinearExpr all;
  for (const Literal literal : x) all.add_literal(literal);
  builder.add_linear_constraint(std::move(all), 1, 1);
  LinearExpr cost;
  for (int i = 0; i < 3; ++i) cost.add_literal(x[static_cast<std::size_t>(i)]);
  cost.add_expr(LinearExpr::from_weighted_literal(x[4], 2));
  builder.minimize(std::move(cost));
  return builder.model();
}

class CountingCallback final : public SolutionCallback {
 public:
  void on_solution(const CpSolverResponse&) override { ++reported; }
  int reported = 0;
};

// The search's context over one_of_five() from the incumbent {1, 0, 0, 0, 0}, of cost 1.
class SharedBestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program) << program.error();
    ASSERT_TRUE(wake) << wake.error();
  }

  SearchContext context(SolutionCallback* callback) const {
    SearchContext made{model, *program, rows, least, settings, callback, stop, *wake, {}};
    made.incumbent = &incumbent;
    return made;
  }

  static Values answered(const SharedBest& best) {
    const CpSolverResponse answer = best.final_response(SearchOutcome{});
    return Values(answer.solution().begin(), answer.solution().end());
  }

  const CpModelProto model = one_of_five();
  const std::expected<AspifProgram, std::string> program = translate_to_aspif(model);
  const LinearRows rows{model};
  const LeastMeasures least{model, rows};
  const SearchSettings settings;
  const std::atomic<bool> stop{false};
  const std::expected<WakeSignal, std::string> wake = WakeSignal::create();
  const Values incumbent = {1, 0, 0, 0, 0};
};

struct Offered {
  const char* name;
  Values values;
  Acceptance acceptance;
  bool improved;
  Values best_after;
  std::uint64_t version_after;  // the incumbent's is 0
  int reported;
  Values answered;
};

TEST_F(SharedBestTest, KeepsBetterModelsAndEqualOnesOnlyWhenNoWorseIsAccepted) {
  const Offered cases[] = {
      {"equal and different, better asked", {0, 1, 0, 0, 0}, Acceptance::kBetter, false,
       incumbent, 0, 0, incumbent},
      {"equal and different, no worse asked", {0, 1, 0, 0, 0}, Acceptance::kNoWorse, false,
       {0, 1, 0, 0, 0}, 1, 0, incumbent},
      {"the best itself", incumbent, Acceptance::kNoWorse, false, incumbent, 0, 0, incumbent},
      {"worse", {0, 0, 0, 0, 1}, Acceptance::kNoWorse, false, incumbent, 0, 0, incumbent},
      {"better, no worse asked", {0, 0, 0, 1, 0}, Acceptance::kNoWorse, true, {0, 0, 0, 1, 0}, 1,
       1, {0, 0, 0, 1, 0}},
  };
  for (const Offered& c : cases) {
    SCOPED_TRACE(c.name);
    CountingCallback callback;
    const SearchContext search = context(&callback);
    SharedBest best(search);
    EXPECT_EQ(best.offer(c.values, nullptr, c.acceptance), c.improved);
    const std::optional<SharedBest::Solution> after = best.solution();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->values, c.best_after);
    EXPECT_EQ(after->version, c.version_after);
    EXPECT_EQ(callback.reported, c.reported);
    EXPECT_EQ(answered(best), c.answered);
  }
}

// A sideways move, then a better model: the better one is reported and is the answer.
TEST_F(SharedBestTest, ABetterModelAfterASidewaysMoveIsTheAnswer) {
  CountingCallback callback;
  const SearchContext search = context(&callback);
  SharedBest best(search);
  EXPECT_FALSE(best.offer({0, 0, 1, 0, 0}, nullptr, Acceptance::kNoWorse));
  EXPECT_TRUE(best.offer({0, 0, 0, 1, 0}, nullptr, Acceptance::kBetter));
  EXPECT_EQ(callback.reported, 1);
  EXPECT_EQ(answered(best), (Values{0, 0, 0, 1, 0}));
}

// A round that accepts no worse is bounded at the best's cost, one that looks for better below it.
TEST_F(SharedBestTest, BoundsAtTheBestsCostOrBelowIt) {
  const SearchContext search = context(nullptr);
  const SharedBest best(search);
  ASSERT_EQ(program->objective.cost_unit, 1);
  ASSERT_EQ(static_cast<std::int64_t>(program->objective.cost_constant), 0);
  EXPECT_EQ(static_cast<std::int64_t>(best.cost_at_most_best(*program)), 1);
  EXPECT_EQ(static_cast<std::int64_t>(best.cost_below_best(*program)), 0);
}

}  // namespace
}  // namespace tessaryn::cp_sat::engine
