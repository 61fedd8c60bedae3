#pragma once

#include <expected>

#include "domain/src/school/school.hpp"
#include "roster/src/edits/roster_edit_command.hpp"
#include "roster/src/edits/roster_edit_error.hpp"
#include "roster/src/edits/roster_edit_event.hpp"
#include "roster/src/results/roster_solution.hpp"

// The engine behind hand edits of a saved roster. Plain functions: no state, no clock, no
// input or output. An event that `resolve_roster_edit` made from a roster always applies to
// that roster, and applying the same events to the same first form gives the same roster.
namespace tessaryn::roster {

// Checks the command against the school and the roster and turns it into the event to
// record: lessons become keys, an assigned slot is copied whole from the bell schedule, an
// existing session's slot is reduced to its day and start. Changes nothing.
std::expected<RosterEditEvent, RosterEditError> resolve_roster_edit(
    const domain::School& school, const RosterSolution& solution, const RosterEditCommand& command);

// Whether the event applies to the solution, with the error applying would give.
std::expected<void, RosterEditError> check_edit_applies(const RosterSolution& solution,
                                                        const RosterEditEvent& event);

// Applies the event in place. On error the solution is exactly as it was.
std::expected<void, RosterEditError> apply_edit_to_solution(RosterSolution& solution,
                                                            const RosterEditEvent& event);

}  // namespace tessaryn::roster
