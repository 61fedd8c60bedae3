#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>

#include "cp_sat/src/time/run_instant.hpp"

namespace tessaryn::optimizer {

using cp_sat::RunInstant;
using Seconds = std::chrono::duration<double>;

// The instant `seconds` after `from`.
RunInstant after(RunInstant from, double seconds);
// A budget in seconds counted from now as a deadline; none stays none.
std::optional<RunInstant> deadline_in(std::optional<double> seconds);

// The solves of a run, in the order they run.
enum class Phase : std::uint8_t { WarmUp, StrictMain, ElasticMain, Pinned, Preference };

// Kept back from the run's deadline for reading the last answer and ending the run.
inline constexpr double kEndOfRunReserve = 0.25;
// A solve shorter than this cannot improve a roster: a phase that would get less is skipped,
// and a main solve gets at least this much (as far as the deadline allows).
inline constexpr double kShortestUsefulSolve = 0.3;
// The warm-up feeds only the proof test: a small share of the budget.
inline constexpr double kWarmUpShareOfBudget = 0.15;
inline constexpr double kWarmUpAtLeast = 2.0;
inline constexpr double kWarmUpAtMost = 12.0;
// It leaves most of a small budget to the main solve.
inline constexpr double kWarmUpShareOfLeft = 0.3;
// The main solve's time, strict and elastic together: most of the run, since repairs are
// offered only once the search for a roster keeping every rule has had its time.
inline constexpr double kMainShareOfBudget = 0.8;
inline constexpr double kMainAtLeast = 5.0;
// The share of the main solve's time that the search for a roster keeping every rule may take
// before the elastic model (which can bend rules and name the repairs) gets the rest. Most of
// it: while nothing proves that a rule must bend a roster may still exist, and the tightest
// schools that have one need most of a short budget to reach it; the elastic model started
// afresh ends far from such a roster (docs/solver.md has the measurements).
inline constexpr double kStrictShareOfMain = 0.75;
// Without a budget, the search for a roster keeping every rule still gives way to the
// elastic model after this long.
inline constexpr double kStrictWithoutBudget = 30.0;
// The re-solve with the elective blocks pinned: half of what is left, at least 5 s, and only
// while more than 10 s are left.
inline constexpr double kPinnedShareOfLeft = 0.5;
inline constexpr double kPinnedAtLeast = 5.0;
inline constexpr double kPinnedLeastTimeLeft = 10.0;

// One row of the time plan. A phase's limit, from the run's budget T and the time R left to
// the run's deadline once its model is built, is max(of_budget x T + of_left x R, at_least)
// less what an earlier phase took of it, at most `at_most`, `most_of_left` x R and R less
// kEndOfRunReserve; without a budget it is `without_budget` (none: no limit). Its deadline is
// that long after the moment it is read, just before the solve.
struct PhaseRow {
  Phase phase;
  double of_budget = 0.0;
  double of_left = 0.0;
  double at_least = 0.0;
  double at_most = std::numeric_limits<double>::infinity();
  double most_of_left = 1.0;
  std::optional<double> without_budget = std::nullopt;
  // The phase starts only while more than this is left to the run's deadline.
  double least_time_left = 0.0;
  // A phase whose limit is below this, or no time at all, is skipped.
  double shortest = kShortestUsefulSolve;
  // A main solve runs however little time is left, at least kShortestUsefulSolve as far as
  // the run's deadline allows.
  bool main = false;
};

// The time plan of a run. The gates that depend on what the run has found (a proof, a
// roster, its penalty) stand where optimize_roster runs each phase.
inline constexpr std::array<PhaseRow, 5> kTimePlan = {{
    {.phase = Phase::WarmUp,
     .of_budget = kWarmUpShareOfBudget,
     .at_least = kWarmUpAtLeast,
     .at_most = kWarmUpAtMost,
     .most_of_left = kWarmUpShareOfLeft,
     .without_budget = kWarmUpAtMost,
     .shortest = 0.0},
    {.phase = Phase::StrictMain,
     .of_budget = kStrictShareOfMain * kMainShareOfBudget,
     .at_least = kStrictShareOfMain * kMainAtLeast,
     .without_budget = kStrictWithoutBudget,
     .main = true},
    {.phase = Phase::ElasticMain,
     .of_budget = kMainShareOfBudget,
     .at_least = kMainAtLeast,
     .main = true},
    {.phase = Phase::Pinned,
     .of_left = kPinnedShareOfLeft,
     .at_least = kPinnedAtLeast,
     .least_time_left = kPinnedLeastTimeLeft},
    {.phase = Phase::Preference, .of_left = 1.0},
}};

constexpr const PhaseRow& phase_row(Phase phase) {
  return kTimePlan[static_cast<std::size_t>(phase)];
}
static_assert(phase_row(Phase::WarmUp).phase == Phase::WarmUp &&
              phase_row(Phase::StrictMain).phase == Phase::StrictMain &&
              phase_row(Phase::ElasticMain).phase == Phase::ElasticMain &&
              phase_row(Phase::Pinned).phase == Phase::Pinned &&
              phase_row(Phase::Preference).phase == Phase::Preference);

// One round of the exploration of alternatives (each round a solve of the elastic model that
// must break other rules than the rounds before it). A round's limit is the exploration's
// budget divided by `rounds_sharing_budget`, at least `at_least` (also for a budget of 0 or
// below), at most `at_most`.
struct ExplorationRoundRow {
  double rounds_sharing_budget = 1.0;
  double at_least = 0.0;
  double at_most = std::numeric_limits<double>::infinity();
};

// The exploration's time plan: three rounds, each a third of the budget, at least 10 s and
// at most a day.
inline constexpr double kExplorationRoundAtLeast = 10.0;
inline constexpr double kExplorationRoundAtMost = 24.0 * 3600.0;
inline constexpr ExplorationRoundRow kExplorationRound = {.rounds_sharing_budget = 3.0,
                                                          .at_least = kExplorationRoundAtLeast,
                                                          .at_most = kExplorationRoundAtMost};
inline constexpr std::array<ExplorationRoundRow, 3> kExplorationPlan = {
    {kExplorationRound, kExplorationRound, kExplorationRound}};

// The limit of a round of an exploration of `budget_seconds` (not a number: `at_least`).
double exploration_round_seconds(const ExplorationRoundRow& row, double budget_seconds);

// The run's budget: its deadline and how long it is, counted from the run's start.
struct RunBudget {
  RunInstant deadline;
  double seconds = 0.0;
};

// When a phase's solve is to end, read at `now`.
struct PhaseWindow {
  // False: the phase is skipped (too little time left).
  bool runs = false;
  // None: no limit (a run without a budget).
  std::optional<RunInstant> deadline;
};

// Whether the phase may start at `now` (its model not built yet): a main phase always; any
// other while more than its least time is left and the end of the run's reserve leaves it
// a useful solve.
bool phase_may_start(const PhaseRow& row, const std::optional<RunBudget>& budget, RunInstant now);

// The window of a phase starting at `now`, `spent` seconds of its limit taken by an earlier
// solve. With a budget the deadline never passes the run's.
PhaseWindow phase_window(const PhaseRow& row, const std::optional<RunBudget>& budget,
                         RunInstant now, double spent = 0.0);

}  // namespace tessaryn::optimizer
