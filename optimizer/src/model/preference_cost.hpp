#pragma once

#include <cstdint>
#include <span>

#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/model/timetable_model.hpp"

namespace tessaryn::optimizer {

// What the preferences cost for a solution of a model built without them: compact teacher
// and class-group days, teacher load balance and the avoidance wishes, priced on the solution's
// placements as the model with preferences prices them at their least, plus the block spacing
// that both models hold (at its least in the solution). With the solution's penalty, the same
// measure of a roster as the objective of a solve with preferences.
std::int64_t preference_cost(const OptimizerInput& input, const TimetableModel& model,
                             std::span<const std::int64_t> values);

}  // namespace tessaryn::optimizer
