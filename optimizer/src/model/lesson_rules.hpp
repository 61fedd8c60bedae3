#pragma once

#include <expected>
#include <optional>
#include <vector>

#include "cp_sat/src/model/linear_expr.hpp"
#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/input/optimizer_setup_error.hpp"
#include "optimizer/src/model/objective_weights.hpp"
#include "optimizer/src/model/timetable_model.hpp"

namespace tessaryn::optimizer {

// The literals that make the pin true, or none when no variable can realise it.
std::optional<cp_sat::LinearExpr> pin_literal_sum(const OptimizerInput& input,
                                                  const TimetableVars& vars, const InputPin& pin);
// The error of a pin that no variable can realise.
OptimizerSetupError stale_pin_error(const InputPin& pin);

// Each pin must hold: P >= 1.
std::expected<void, OptimizerSetupError> add_required_pins(TimetableModel& model,
                                                           const OptimizerInput& input,
                                                           const std::vector<InputPin>& pins);
// Weekly lesson counts of the class-group requirements: S + u = n, u priced per lesson.
void add_requirement_lesson_counts(TimetableModel& model, const OptimizerInput& input,
                                   const ObjectiveWeights& weights);
// Weekly counts of the elective blocks and the coupling of their subjects to the block.
void add_elective_lesson_counts(TimetableModel& model, const OptimizerInput& input,
                                const ObjectiveWeights& weights);
// At most `count` on-call duties per teacher and turn.
void add_on_call_limits(TimetableModel& model, const OptimizerInput& input);
// At most one thing per teacher and slot, and per class group and slot.
void add_slot_exclusivity(cp_sat::ModelBuilder& model, const TimetableVars& vars);

}  // namespace tessaryn::optimizer
