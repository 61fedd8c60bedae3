/*
 * Supplies the prices of the objective: one function derives rule weights from the school's
 * balance levels, the other adds teachers' slot wishes to the preference objective. The wishes use
 * fixed weights, so the balance levels do not move them.
 */
#include "optimizer/src/model/objective_weights.hpp"

namespace tessaryn::optimizer {

ObjectiveWeights objective_weights(const domain::SolverBalance& balance) {
  // Levels are clamped first, so each weight below is computed from a clamped level.
  const domain::SolverBalance levels = domain::clamp_objective_levels(balance);
  return ObjectiveWeights{
      .lessons = domain::objective_weight(levels.curriculum, 200000),
      .rooms = domain::objective_weight(levels.curriculum, 50000),
      .blocked = domain::objective_weight(levels.availability_blocks, 20000),
      .weekly_cap = domain::objective_weight(levels.caps_and_minimums, 10000),
      .daily_minimum = domain::objective_weight(levels.caps_and_minimums, 10000),
      .on_call = domain::objective_weight(levels.duties, 25000),
      .activity = domain::objective_weight(levels.duties, 15000),
      .block_spacing = domain::objective_weight(levels.preferences, 500),
  };
}

void add_avoidance_wishes(const OptimizerInput& input, const TimetableVars& vars,
                          cp_sat::LinearExpr& preference_objective) {
  if (input.teacher_slot_avoidances.empty() || vars.teacher_slot_literals.empty()) return;
  for (const InputSlotAvoidance& avoidance : input.teacher_slot_avoidances) {
    // Blocked slots are not wishes and get no preference price here.
    if (avoidance.level == domain::TeacherSlotAvoidanceLevel::Blocked) continue;
    const std::int64_t weight = avoidance.level == domain::TeacherSlotAvoidanceLevel::Soft
                                    ? kSoftAvoidanceWeight
                                    : kStrongAvoidanceWeight;
    const auto entry = vars.teacher_slot_literals.find({avoidance.slot, avoidance.teacher_id});
    // Without literals the teacher cannot be busy in the slot, so there is nothing to price.
    if (entry == vars.teacher_slot_literals.end() || entry->second.empty()) continue;
    cp_sat::LinearExpr busy;
    for (Literal literal : entry->second) busy.add_literal(literal);
    // Scaling the sum charges the weight once per true literal.
    preference_objective.add_expr(cp_sat::LinearExpr::scale(std::move(busy), weight));
  }
}

}  // namespace tessaryn::optimizer
