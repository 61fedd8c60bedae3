#pragma once

#include <vector>

#include "domain/src/school/school.hpp"
#include "roster/src/edits/roster_edit_event.hpp"
#include "roster/src/results/roster_solution.hpp"
#include "roster/src/warnings/validation_issue.hpp"

namespace tessaryn::roster {

// What the edit would break of the school's rules, judged on the roster before the edit:
// rooms reserved for other subjects, too small or already in use; teachers busy or blocked in
// the slot; on-call cover above or below what the slot requires; a teacher over the on-call
// target or over an activity's weekly hours. Reads only, never fails; warnings never block.
std::vector<ValidationIssue> roster_edit_warnings(const domain::School& school,
                                                  const RosterSolution& roster,
                                                  const RosterEditEvent& event);

}  // namespace tessaryn::roster
