#pragma once

#include <expected>

#include "domain/src/values/entity_id.hpp"
#include "persistence/src/errors/persistence_error.hpp"
#include "persistence/src/stores/roster_store.hpp"

namespace tessaryn::persistence {

// Stores one run's record under `summary.version`: first as that saved version (a new first
// form, no edits), then its run log line. Each is a store operation of its own; one that fails
// ends the rest, so the run log never names a saved version that is not there.
std::expected<void, PersistenceError> store_run_record(RosterStore& store,
                                                       const domain::EntityId& school,
                                                       const roster::RosterSolution& roster,
                                                       const roster::RosterResultSummary& summary);

// Stores the latest optimizer result: its run record (above), then the roster as the latest
// roster, which is only written once the version it names is saved.
std::expected<void, PersistenceError> store_optimizer_result(
    RosterStore& store, const domain::EntityId& school, const roster::RosterSolution& roster,
    const roster::RosterResultSummary& summary);

}  // namespace tessaryn::persistence
