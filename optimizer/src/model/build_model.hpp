#pragma once

#include <expected>
#include <optional>
#include <vector>

#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/input/optimizer_setup_error.hpp"
#include "optimizer/src/model/build_stop.hpp"
#include "optimizer/src/model/timetable_model.hpp"

namespace tessaryn::optimizer {

// The elastic model of the school's week. `with_preferences` adds the wishes only the last
// solve of a run uses; `required_pins` must hold as hard rules.
std::expected<TimetableModel, OptimizerSetupError> build_model(
    const OptimizerInput& input, bool with_preferences, const std::vector<InputPin>& required_pins);

// As build_model, asking `stopped` between its steps: none when it said so.
std::expected<std::optional<TimetableModel>, OptimizerSetupError> build_model_unless_stopped(
    const OptimizerInput& input, bool with_preferences, const std::vector<InputPin>& required_pins,
    const BuildStop& stopped);

}  // namespace tessaryn::optimizer
