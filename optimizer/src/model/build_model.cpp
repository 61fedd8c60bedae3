/*
 * Assembles the whole model in a fixed sequence: variables, required pins, the rules on lessons,
 * groups, rooms and teachers, pin relaxations and, on request, the preferences. Everything after
 * the first step reads the variables made there, and most steps also add rows or priced terms to
 * the same model. The stop callback is polled between groups of steps and handed to the longer
 * ones. Setup errors end the build at once, and a partly built model is never returned.
 */
#include "optimizer/src/model/build_model.hpp"

#include "optimizer/src/model/elastic_rules.hpp"
#include "optimizer/src/model/block_patterns.hpp"
#include "optimizer/src/model/create_timetable_vars.hpp"
#include "optimizer/src/model/group_rules.hpp"
#include "optimizer/src/model/lesson_rules.hpp"
#include "optimizer/src/model/objective_weights.hpp"
#include "optimizer/src/model/preference_rules.hpp"

namespace tessaryn::optimizer {

// There are three outcomes: an error when the data rule a model out, an empty optional when
// stopped, and otherwise the finished model.
std::expected<std::optional<TimetableModel>, OptimizerSetupError> build_model_unless_stopped(
    const OptimizerInput& input, bool with_preferences, const std::vector<InputPin>& required_pins,
    const BuildStop& stopped) {
  TimetableModel model;
  auto vars = create_timetable_vars(model.builder, input, stopped);
  // The outer level tells of an error and the inner one of a stop, so the error has to be checked
  // first.
  if (!vars) return std::unexpected(vars.error());
  if (!*vars) return std::nullopt;
  // The variables must be in the model before any rule is added, since the rules look up their
  // literals there.
  model.vars = std::move(**vars);
  if (stopped()) return std::nullopt;

  if (auto pinned = add_required_pins(model, input, required_pins); !pinned) {
    return std::unexpected(pinned.error());
  }
  const ObjectiveWeights weights = objective_weights(input.rostering_objectives.solver_balance);
  if (stopped()) return std::nullopt;
  add_requirement_lesson_counts(model, input, weights);
  if (stopped()) return std::nullopt;
  // Each requirement's placements per slot, read once for the rules over whole series.
  const RequirementSeries series = reads_requirement_series(input)
                                       ? RequirementSeries(model.vars.lesson_placements)
                                       : RequirementSeries();
  if (stopped()) return std::nullopt;
  // The gap-day wishes go into the preference objective here even when with_preferences is false;
  // that flag governs only the block near the end.
  if (!add_requirement_block_patterns(model.builder, input, model.vars, series,
                                      weights.block_spacing, model.preference_objective,
                                      stopped)) {
    return std::nullopt;
  }
  if (stopped()) return std::nullopt;
  add_elective_block_patterns(model.builder, input, model.vars, weights.block_spacing,
                              model.preference_objective);
  add_elective_lesson_counts(model, input, weights);
  if (stopped()) return std::nullopt;
  add_simultaneous_groups(model.builder, input, model.vars, series);
  add_follows_groups(model.builder, input, model.vars, series);
  add_on_call_limits(model, input);
  add_on_call_cover(model, input, weights);
  if (stopped()) return std::nullopt;
  add_slot_exclusivity(model.builder, model.vars);
  if (stopped()) return std::nullopt;
  add_room_double_booking(model, weights);
  add_general_room_capacity(model, weights);
  add_activity_hours(model, input, weights);
  add_teacher_blocked_slots(model, input, weights);
  if (stopped()) return std::nullopt;
  // This rule and the weekly cap below are added only when the school has switched them on.
  if (input.rostering_objectives.min_daily_teaching_slots.enabled) {
    add_daily_teaching_minimum(model, input, weights);
  }
  if (input.rostering_objectives.max_weekly_in_school_slots.enabled) {
    add_weekly_in_school_cap(model, input, weights);
  }
  // Like the required pins, this step can fail after the variables exist; the error then replaces
  // the model.
  if (auto pins = add_pin_relaxations(model, input); !pins) return std::unexpected(pins.error());
  if (with_preferences) {
    const auto& objectives = input.rostering_objectives;
    if (objectives.compact_teacher_days.enabled) {
      if (stopped()) return std::nullopt;
      add_compact_teacher_days(model.builder, input, model.vars, kCompactDaysWeight,
                               model.preference_objective);
    }
    if (objectives.compact_group_days.enabled) {
      if (stopped()) return std::nullopt;
      add_compact_group_days(model.builder, input, model.vars, kCompactDaysWeight,
                             model.preference_objective);
    }
    if (objectives.balance_teacher_load.enabled) {
      if (stopped()) return std::nullopt;
      // The floors are kept with the model, and stay at their default when this preference is off
      // or not requested.
      model.busiest_day_floors = add_teacher_load_balance(
          model.builder, input, model.vars, kLoadBalanceWeight, model.preference_objective);
    }
    add_avoidance_wishes(input, model.vars, model.preference_objective);
  }
  // A last poll, so that a stop raised during the final step also yields no model.
  if (stopped()) return std::nullopt;
  return model;
}

std::expected<TimetableModel, OptimizerSetupError> build_model(
    const OptimizerInput& input, bool with_preferences,
    const std::vector<InputPin>& required_pins) {
  // The callback never stops the build, so once the error check has passed the optional holds a
  // model and can be dereferenced.
  auto model = build_model_unless_stopped(input, with_preferences, required_pins,
                                          [] { return false; });
  if (!model) return std::unexpected(model.error());
  return std::move(**model);
}

}  // namespace tessaryn::optimizer
