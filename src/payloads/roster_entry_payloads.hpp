#pragma once

#include <expected>
#include <span>
#include <string>

#include "application/src/service/school_service.hpp"

// The run-log listing and the outcome of a hand edit, as compact JSON.
namespace tessaryn::app::payloads {

// [{"version", "status", the five figures, "solvedAt", "editCount", "lastEditedAt",
// "sessionsPlaced", "sessionsTotal"}, ...]. Fails for an instant without an RFC 3339 form.
std::expected<std::string, std::string> roster_result_entries(
    std::span<const application::RosterResultEntry> entries);
// {"solution", "warnings"}.
std::string roster_edit_outcome(const application::RosterEditOutcome& outcome);

}  // namespace tessaryn::app::payloads
