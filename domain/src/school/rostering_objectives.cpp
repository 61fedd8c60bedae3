/*
 * Brings objective settings into the ranges a school stores, and turns a balance level into a
 * weight. Both paths cap the level at kMaxLevel, so a weight computed from settings that were
 * never normalised stays on the same scale.
 */
#include "domain/src/school/rostering_objectives.hpp"

#include <algorithm>

namespace tessaryn::domain {
namespace {

constexpr std::uint8_t kMaxLevel = 4;

}  // namespace

SolverBalance clamp_objective_levels(const SolverBalance& balance) {
  auto clamp = [](std::uint8_t level) { return std::min(level, kMaxLevel); };
  return SolverBalance{clamp(balance.curriculum), clamp(balance.availability_blocks),
                       clamp(balance.caps_and_minimums), clamp(balance.duties),
                       clamp(balance.preferences)};
}

RosteringObjectives normalize_objectives(const RosteringObjectives& objectives) {
  RosteringObjectives normalized = objectives;
  normalized.min_daily_teaching_slots.minimum =
      std::clamp(objectives.min_daily_teaching_slots.minimum, 1, 8);
  normalized.max_weekly_in_school_slots.maximum =
      std::max(objectives.max_weekly_in_school_slots.maximum, 1);
  normalized.solver_balance = clamp_objective_levels(objectives.solver_balance);
  return normalized;
}

std::int64_t objective_weight(std::uint8_t level, std::int64_t base) {
  const unsigned shift = std::min(level, kMaxLevel);
  // Shifting as unsigned makes a large base wrap instead of being undefined. With base 10, level 0
  // gives 10 / 4 = 2, level 2 gives 40 / 4 = 10 and level 4 gives 160 / 4 = 40.
  const auto product = static_cast<std::int64_t>(static_cast<std::uint64_t>(base) << shift);
  return product / 4;
}

}  // namespace tessaryn::domain
