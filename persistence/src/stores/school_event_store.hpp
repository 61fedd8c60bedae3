#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

#include "domain/src/memento/school_memento.hpp"
#include "domain/src/school/school.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/school_version.hpp"
#include "persistence/src/errors/persistence_error.hpp"
#include "persistence/src/events/event_envelope.hpp"

namespace tessaryn::persistence {

// A school as loaded from its history, with the version it is at.
struct LoadedSchool {
  domain::School school;
  domain::SchoolVersion version = 0;
};

// Where schools and their histories are kept. Writing operations never overlap; reading
// operations may run beside them.
class SchoolEventStore {
 public:
  virtual ~SchoolEventStore() = default;

  // The current record of every stored school, sorted by lower-case name; records with equal
  // lower-case names keep their folder order. A record that cannot be read is listed as its
  // school's history rebuilds it, and left out when that fails too.
  virtual std::expected<std::vector<domain::SchoolMemento>, PersistenceError> list_schools() = 0;

  // The school at its head's version.
  virtual std::expected<LoadedSchool, PersistenceError> load(const domain::EntityId& school) = 0;

  // The school as it was at `version`; refused above the head's version.
  virtual std::expected<LoadedSchool, PersistenceError> load_at(const domain::EntityId& school,
                                                                domain::SchoolVersion version) = 0;

  // Starts the history of a new school at version 0 with `initial` as its record. Refused
  // when the school already has a record or a history.
  virtual std::expected<void, PersistenceError> create(const domain::EntityId& school,
                                                       const domain::SchoolMemento& initial) = 0;

  // Adds one change. `envelope.version` must be the head's version + 1 (else Conflict, nothing
  // written); `after` is the school after the change, stored as it comes.
  virtual std::expected<void, PersistenceError> append(const domain::EntityId& school,
                                                       const EventEnvelope& envelope,
                                                       const domain::SchoolMemento& after) = 0;

  // The changes up to the head, newest first: those below `before` (all when absent), at most
  // `limit` of them (all when absent).
  virtual std::expected<std::vector<EventEnvelope>, PersistenceError> list_events(
      const domain::EntityId& school, std::optional<domain::SchoolVersion> before,
      std::optional<std::uint64_t> limit) = 0;

  // Removes the school's record and its whole history (`delete`, a keyword in C++); its
  // rosters are the roster store's.
  virtual std::expected<void, PersistenceError> delete_school(const domain::EntityId& school) = 0;
};

}  // namespace tessaryn::persistence
