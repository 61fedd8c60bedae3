#include "optimizer/src/model/build_model.hpp"

#include "optimizer/src/elastic/elastic_rules.hpp"
#include "optimizer/src/model/block_patterns.hpp"
#include "optimizer/src/model/create_timetable_vars.hpp"
#include "optimizer/src/model/group_rules.hpp"
#include "optimizer/src/model/lesson_rules.hpp"
#include "optimizer/src/model/objective_weights.hpp"
#include "optimizer/src/model/preference_rules.hpp"

namespace tessaryn::optimizer {

std::expected<TimetableModel, OptimizerSetupError> build_model(
    const OptimizerInput& input, bool with_preferences,
    const std::vector<InputPin>& required_pins) {
  TimetableModel model;
  auto vars = create_timetable_vars(model.builder, input);
  if (!vars) return std::unexpected(vars.error());
  model.vars = std::move(*vars);

  if (auto pinned = add_required_pins(model, input, required_pins); !pinned) {
    return std::unexpected(pinned.error());
  }
  const ObjectiveWeights weights = objective_weights(input.rostering_objectives.solver_balance);
  add_requirement_lesson_counts(model, input, weights);
  add_requirement_block_patterns(model.builder, input, model.vars, weights.block_spacing,
                                 model.preference_objective);
  add_elective_block_patterns(model.builder, input, model.vars, weights.block_spacing,
                              model.preference_objective);
  add_elective_lesson_counts(model, input, weights);
  add_simultaneous_groups(model.builder, input, model.vars);
  add_follows_groups(model.builder, input, model.vars);
  add_on_call_limits(model, input);
  add_on_call_cover(model, input, weights);
  add_slot_exclusivity(model.builder, model.vars);
  add_room_double_booking(model, weights);
  add_general_room_capacity(model, weights);
  add_activity_hours(model, input, weights);
  add_teacher_blocked_slots(model, input, weights);
  if (input.rostering_objectives.min_daily_teaching_slots.enabled) {
    add_daily_teaching_minimum(model, input, weights);
  }
  if (input.rostering_objectives.max_weekly_in_school_slots.enabled) {
    add_weekly_in_school_cap(model, input, weights);
  }
  if (auto pins = add_pin_relaxations(model, input); !pins) return std::unexpected(pins.error());
  if (with_preferences) {
    const auto& objectives = input.rostering_objectives;
    if (objectives.compact_teacher_days.enabled) {
      add_compact_teacher_days(model.builder, input, model.vars, kCompactDaysWeight,
                               model.preference_objective);
    }
    if (objectives.compact_group_days.enabled) {
      add_compact_group_days(model.builder, input, model.vars, kCompactDaysWeight,
                             model.preference_objective);
    }
    if (objectives.balance_teacher_load.enabled) {
      add_teacher_load_balance(model.builder, input, model.vars, kLoadBalanceWeight,
                               model.preference_objective);
    }
    add_avoidance_wishes(input, model.vars, model.preference_objective);
  }
  return model;
}

}  // namespace tessaryn::optimizer
