#pragma once

#include "cp_sat/src/model/model_builder.hpp"
#include "optimizer/src/model/timetable_vars.hpp"
#include "roster/src/results/roster_solution.hpp"

namespace tessaryn::optimizer {

// Hints value 1 for every model literal that reproduces a session of the roster, matched by
// slot value and ids; sessions that no longer match are skipped.
void seed_hints_from_roster(cp_sat::ModelBuilder& model, const TimetableVars& vars,
                            const roster::RosterSolution& roster);

}  // namespace tessaryn::optimizer
