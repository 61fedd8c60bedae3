#pragma once

#include "cp_sat/proto/cp_model.pb.h"
#include "optimizer/src/input/rostering_slot_conversion.hpp"
#include "optimizer/src/model/timetable_vars.hpp"
#include "roster/src/results/roster_solution.hpp"

namespace tessaryn::optimizer {

// The roster of one solver answer: status, figures and the placed sessions, with concrete
// rooms chosen for pool lessons. A placement left without a room is not listed.
roster::RosterSolution read_roster_solution(const cp_sat::CpSolverResponse& response,
                                            const TimetableVars& vars, double ideal_objective,
                                            double worst_objective);

}  // namespace tessaryn::optimizer
