#pragma once

#include <utility>

#include "optimizer/src/input/optimizer_input.hpp"

namespace tessaryn::optimizer {

struct ObjectiveRange {
  double ideal_objective = 0.0;
  double worst_objective = 0.0;
};

// The frame of a run's objective values from the load-balance and compact-day terms alone.
ObjectiveRange objective_range(const OptimizerInput& input);

}  // namespace tessaryn::optimizer
