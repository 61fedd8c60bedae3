#pragma once

#include <cstdint>

#include "cp_sat/src/model/linear_expr.hpp"
#include "domain/src/school/rostering_objectives.hpp"
#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/model/timetable_vars.hpp"

namespace tessaryn::optimizer {

inline constexpr std::int64_t kPinWeight = 1000000;
inline constexpr std::int64_t kCompactDaysWeight = 750;
inline constexpr std::int64_t kLoadBalanceWeight = 775;
inline constexpr std::int64_t kSoftAvoidanceWeight = 300;
inline constexpr std::int64_t kStrongAvoidanceWeight = 2000;

// The weights that follow the school's solver-balance levels.
struct ObjectiveWeights {
  std::int64_t lessons = 0;
  std::int64_t rooms = 0;
  std::int64_t blocked = 0;
  std::int64_t weekly_cap = 0;
  std::int64_t daily_minimum = 0;
  std::int64_t on_call = 0;
  std::int64_t activity = 0;
  std::int64_t block_spacing = 0;
};

ObjectiveWeights objective_weights(const domain::SolverBalance& balance);

// Soft and Strong avoidances: 300 or 2000 for every literal that keeps the teacher busy in an
// avoided slot.
void add_avoidance_wishes(const OptimizerInput& input, const TimetableVars& vars,
                          cp_sat::LinearExpr& preference_objective);

}  // namespace tessaryn::optimizer
