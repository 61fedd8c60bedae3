#pragma once

#include <expected>
#include <ostream>
#include <string>

#include "domain/src/values/timestamp.hpp"
#include "persistence/src/stores/roster_store.hpp"
#include "persistence/src/stores/school_event_store.hpp"

namespace tessaryn::application {

enum class DemoSeeding { AlreadyPresent, Created };

// Stores the demo school with its history and its earlier runs when its id is not stored;
// leaves a stored demo school as it is, whatever the user made of it. `now` times the history.
// The error is the text of the step that failed ("persistence: ..." or the builder's); what was
// stored before it stays stored and is not completed later.
std::expected<DemoSeeding, std::string> ensure_demo_school(persistence::SchoolEventStore& schools,
                                                           persistence::RosterStore& rosters,
                                                           const domain::Timestamp& now);

// Start-up's call: never fails, so a broken demo school cannot keep the program from starting;
// a failure is one line "seed default school: ..." on `errors`.
void seed_demo_school_at_startup(persistence::SchoolEventStore& schools,
                                 persistence::RosterStore& rosters, std::ostream& errors);

}  // namespace tessaryn::application
