#include "persistence/src/stores/stored_optimizer_result.hpp"

namespace tessaryn::persistence {

std::expected<void, PersistenceError> store_optimizer_result(
    RosterStore& store, const domain::EntityId& school, const roster::RosterSolution& roster,
    const roster::RosterResultSummary& summary) {
  if (auto saved = store.save_version(school, summary.version, roster); !saved) return saved;
  if (auto logged = store.append_result(school, summary); !logged) return logged;
  return store.save_latest(school, roster);
}

}  // namespace tessaryn::persistence
