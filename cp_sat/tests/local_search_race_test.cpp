// The local searches' threads: a search that stalls, after a solution too, gives its thread
// back, and the neighbourhood rounds run on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/engine.hpp"
#include "cp_sat/src/engine/least_measures.hpp"
#include "cp_sat/src/engine/linear_rows.hpp"
#include "cp_sat/src/engine/local_search_race.hpp"
#include "cp_sat/src/engine/wake_signal.hpp"
#include "cp_sat/src/model/model_builder.hpp"
#include "cp_sat/tests/test_models.hpp"

namespace tessaryn::cp_sat {
namespace {

using testing::long_running_model;
using testing::workers;

constexpr auto kShortPatience = std::chrono::milliseconds(5);
constexpr auto kLongWait = std::chrono::seconds(10);

// At least five of ten set, as few as possible: the search finds the optimum 5 at once and
// nothing better after it, though no bound tells it so.
CpModelProto five_of_ten() {
  ModelBuilder builder;
  LinearExpr sum;
  for (int i = 0; i < 10; ++i) sum.add_literal(builder.new_bool_var());
  builder.add_linear_constraint(sum, 5, ModelBuilder::kNoUpperBound);
  builder.minimize(sum);
  return builder.model();
}

TEST(LocalSearchRaceTest, SearchThatStallsAfterASolutionGivesItsThreadBack) {
  const CpModelProto model = five_of_ten();
  auto rows = std::make_shared<const engine::LinearRows>(model, nullptr,
                                                         engine::ObjectiveRow::kLast);
  auto least = std::make_shared<const engine::LeastMeasures>(model, *rows);
  auto wake = engine::WakeSignal::create();
  ASSERT_TRUE(wake) << wake.error();
  auto race = engine::LocalSearchRace::start(model, rows, least, engine::model_domains(model),
                                             *wake, engine::start_thread, {}, 2, 1,
                                             kShortPatience);
  ASSERT_TRUE(race) << race.error();

  const auto give_up_at = std::chrono::steady_clock::now() + kLongWait;
  std::optional<engine::LocalSearchSolution> best;
  while ((*race)->running() > 0 && std::chrono::steady_clock::now() < give_up_at) {
    if (auto taken = (*race)->take()) best = std::move(taken);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  EXPECT_EQ((*race)->running(), 0);
  if (auto taken = (*race)->take()) best = std::move(taken);
  ASSERT_TRUE(best.has_value());
  EXPECT_EQ(best->objective, 5);
}

// With four workers two local searches start. Here they begin to search only once the
// neighbourhood rounds have begun on the two other threads; when they have given their threads
// back, more than two threads draw neighbourhoods side by side in that same phase. The solve
// stops as soon as three do. A draw waits for the third, so that on a loaded machine the phase
// cannot end before the threads come back.
TEST(LocalSearchRaceTest, NeighbourhoodRoundsTakeTheThreadsTheSearchesGiveBack) {
  auto engine = engine::Engine::create();
  engine->set_parameters(workers(4));
  engine->set_local_search_patience_for_tests(kShortPatience);
  std::atomic<bool> rounds_begun{false};
  engine->set_thread_starter_for_tests([&](std::function<void()> search) {
    return std::thread([&rounds_begun, search = std::move(search)] {
      const auto give_up_at = std::chrono::steady_clock::now() + kLongWait;
      while (!rounds_begun.load() && std::chrono::steady_clock::now() < give_up_at) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      search();
    });
  });
  std::atomic<int> full_rounds{0};
  std::atomic<int> phase_begun{-1};  // the full rounds before the first draw
  std::atomic<int> phase_of_three{-1};
  std::atomic<int> drawing{0};
  std::atomic<int> most_drawing{0};
  const auto give_up_at = std::chrono::steady_clock::now() + kLongWait;
  engine->set_step_hook_for_tests([&](engine::EngineStep step) {
    if (step == engine::EngineStep::kFullRound) full_rounds.fetch_add(1);
    if (step != engine::EngineStep::kNeighbourhoodDraw) return;
    int unset = -1;
    phase_begun.compare_exchange_strong(unset, full_rounds.load());
    rounds_begun.store(true);
    const int now = drawing.fetch_add(1) + 1;
    int most = most_drawing.load();
    while (now > most && !most_drawing.compare_exchange_weak(most, now)) {
    }
    if (now >= 3) {
      unset = -1;
      phase_of_three.compare_exchange_strong(unset, full_rounds.load());
      engine->stop_search();
    }
    while (most_drawing.load() < 3 && std::chrono::steady_clock::now() < give_up_at) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    drawing.fetch_sub(1);
  });

  const CpSolverResponse response =
      engine->solve(long_running_model(), std::chrono::steady_clock::now() + kLongWait);

  ASSERT_NE(response.status(), OPTIMAL) << "proven before any neighbourhood round";
  EXPECT_GE(most_drawing.load(), 3) << response.solution_info();
  EXPECT_EQ(phase_of_three.load(), phase_begun.load()) << "not in the phase the rounds began";
}

}  // namespace
}  // namespace tessaryn::cp_sat
