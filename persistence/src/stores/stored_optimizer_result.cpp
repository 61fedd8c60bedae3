/*
 * Chains roster store calls so that each runs only after the one before it succeeded, and hands
 * the first error back; nothing already stored is rolled back.
 */
#include "persistence/src/stores/stored_optimizer_result.hpp"

namespace tessaryn::persistence {

std::expected<void, PersistenceError> store_run_record(RosterStore& store,
                                                       const domain::EntityId& school,
                                                       const roster::RosterSolution& roster,
                                                       const roster::RosterResultSummary& summary) {
  // If the append below fails, the version stays saved without a log line.
  if (auto saved = store.save_version(school, summary.version, roster); !saved) return saved;
  return store.append_result(school, summary);
}

std::expected<void, PersistenceError> store_optimizer_result(
    RosterStore& store, const domain::EntityId& school, const roster::RosterSolution& roster,
    const roster::RosterResultSummary& summary) {
  // A failure here leaves the previous latest roster in place.
  if (auto recorded = store_run_record(store, school, roster, summary); !recorded) return recorded;
  return store.save_latest(school, roster);
}

}  // namespace tessaryn::persistence
