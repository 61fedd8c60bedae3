#pragma once

#include <optional>
#include <vector>

#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/model/timetable_vars.hpp"

namespace tessaryn::optimizer {

// The literals that keep the teacher busy in an avoided slot, or none.
std::optional<std::vector<Literal>> avoidance_literals(const TimetableVars& vars,
                                                       const InputSlotAvoidance& avoidance);

// One list per Soft or Strong avoidance that has an entry, in avoidance order.
std::vector<std::vector<Literal>> avoidance_literal_lists(const OptimizerInput& input,
                                                          const TimetableVars& vars);

}  // namespace tessaryn::optimizer
