#pragma once

#include <expected>
#include <optional>
#include <vector>

#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/school_version.hpp"
#include "persistence/src/errors/persistence_error.hpp"
#include "roster/src/edits/roster_edit_envelope.hpp"
#include "roster/src/results/roster_result_summary.hpp"
#include "roster/src/results/roster_solution.hpp"

namespace tessaryn::persistence {

// Where a school's roster results are kept: the latest roster, the rosters saved for school
// versions with their first form and the log of hand edits since, and the run log. Writing
// operations never overlap; reading operations may run beside them. A missing file reads as
// an absent roster or an empty list.
class RosterStore {
 public:
  virtual ~RosterStore() = default;

  virtual std::expected<void, PersistenceError> save_latest(
      const domain::EntityId& school, const roster::RosterSolution& roster) = 0;
  virtual std::expected<std::optional<roster::RosterSolution>, PersistenceError> load_latest(
      const domain::EntityId& school) = 0;
  // The latest roster, the run log and every saved version.
  virtual std::expected<void, PersistenceError> delete_school(const domain::EntityId& school) = 0;

  // Starts the saved version afresh: `roster` is its first form and it has no edits.
  virtual std::expected<void, PersistenceError> save_version(
      const domain::EntityId& school, domain::SchoolVersion version,
      const roster::RosterSolution& roster) = 0;
  virtual std::expected<void, PersistenceError> delete_version(const domain::EntityId& school,
                                                               domain::SchoolVersion version) = 0;
  virtual std::expected<void, PersistenceError> delete_latest(const domain::EntityId& school) = 0;
  // The saved version with its hand edits applied.
  virtual std::expected<std::optional<roster::RosterSolution>, PersistenceError> load_version(
      const domain::EntityId& school, domain::SchoolVersion version) = 0;
  // Whether the version is saved, without reading its roster.
  virtual std::expected<bool, PersistenceError> has_version(const domain::EntityId& school,
                                                            domain::SchoolVersion version) = 0;
  // The saved version's first form.
  virtual std::expected<std::optional<roster::RosterSolution>, PersistenceError> load_genesis(
      const domain::EntityId& school, domain::SchoolVersion version) = 0;

  // Adds one hand edit to a saved version (NotFound when it has no roster) and stores `after`,
  // the roster with it applied. `envelope.seq` must be the number of edits stored + 1 (else
  // Conflict, nothing written).
  virtual std::expected<void, PersistenceError> append_edit(
      const domain::EntityId& school, domain::SchoolVersion version,
      const roster::RosterEditEnvelope& envelope, const roster::RosterSolution& after) = 0;
  virtual std::expected<std::vector<roster::RosterEditEnvelope>, PersistenceError> list_edits(
      const domain::EntityId& school, domain::SchoolVersion version) = 0;

  virtual std::expected<void, PersistenceError> append_result(
      const domain::EntityId& school, const roster::RosterResultSummary& summary) = 0;
  virtual std::expected<std::vector<roster::RosterResultSummary>, PersistenceError> list_results(
      const domain::EntityId& school) = 0;
};

}  // namespace tessaryn::persistence
