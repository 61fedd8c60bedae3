/*
 * Declares one function per family of rules. They all read the placement variables in model.vars,
 * which therefore have to exist before the first call, and append to the same TimetableModel
 * without reading each other's records.
 */
#pragma once

#include <expected>

#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/input/optimizer_setup_error.hpp"
#include "optimizer/src/model/objective_weights.hpp"
#include "optimizer/src/model/timetable_model.hpp"

// The rules that the school's data can make impossible: each instance gets a relaxation
// variable priced in the penalty objective and a relaxation record.
namespace tessaryn::optimizer {

void add_on_call_cover(TimetableModel& model, const OptimizerInput& input,
                       const ObjectiveWeights& weights);
void add_room_double_booking(TimetableModel& model, const ObjectiveWeights& weights);
void add_general_room_capacity(TimetableModel& model, const ObjectiveWeights& weights);
void add_activity_hours(TimetableModel& model, const OptimizerInput& input,
                        const ObjectiveWeights& weights);
void add_teacher_blocked_slots(TimetableModel& model, const OptimizerInput& input,
                               const ObjectiveWeights& weights);
void add_daily_teaching_minimum(TimetableModel& model, const OptimizerInput& input,
                                const ObjectiveWeights& weights);
void add_weekly_in_school_cap(TimetableModel& model, const OptimizerInput& input,
                              const ObjectiveWeights& weights);
// The only one of these functions that can fail: it returns an error at the first stale pin, so
// the result has to be checked before the model is used. It takes no ObjectiveWeights because pins
// are priced with the constant kPinWeight.
std::expected<void, OptimizerSetupError> add_pin_relaxations(TimetableModel& model,
                                                             const OptimizerInput& input);

}  // namespace tessaryn::optimizer
