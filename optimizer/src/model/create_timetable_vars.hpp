#pragma once

#include <expected>
#include <optional>

#include "cp_sat/src/model/model_builder.hpp"
#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/input/optimizer_setup_error.hpp"
#include "optimizer/src/model/build_stop.hpp"
#include "optimizer/src/model/timetable_vars.hpp"

namespace tessaryn::optimizer {

// Creates every placement variable of the school's week in `model`, with the room choices and
// occupancy maps, or the first setup error in class-group, requirement and block order. Asks
// `stopped` once per class group, elective block and teacher and while filling the maps: none
// when it said so.
std::expected<std::optional<TimetableVars>, OptimizerSetupError> create_timetable_vars(
    cp_sat::ModelBuilder& model, const OptimizerInput& input, const BuildStop& stopped);

}  // namespace tessaryn::optimizer
