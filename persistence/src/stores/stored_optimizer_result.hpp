#pragma once

#include <expected>

#include "domain/src/values/entity_id.hpp"
#include "persistence/src/errors/persistence_error.hpp"
#include "persistence/src/stores/roster_store.hpp"

namespace tessaryn::persistence {

// Stores one optimizer result under `summary.version`: first as that saved version (a new
// first form, no edits), then its run log line, then as the latest roster. Each is a store
// operation of its own; one that fails ends the rest, and what is stored by then never names
// a saved version that is not there.
std::expected<void, PersistenceError> store_optimizer_result(
    RosterStore& store, const domain::EntityId& school, const roster::RosterSolution& roster,
    const roster::RosterResultSummary& summary);

}  // namespace tessaryn::persistence
