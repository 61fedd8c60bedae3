#pragma once

#include <expected>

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

  // The school at its head's version.
  virtual std::expected<LoadedSchool, PersistenceError> load(const domain::EntityId& school) = 0;

  // Starts the history of a new school at version 0 with `initial` as its record. Refused
  // when the school already has a record or a history.
  virtual std::expected<void, PersistenceError> create(const domain::EntityId& school,
                                                       const domain::SchoolMemento& initial) = 0;

  // Adds one change. `envelope.version` must be the head's version + 1 (else Conflict, nothing
  // written); `after` is the school after the change, stored as it comes.
  virtual std::expected<void, PersistenceError> append(const domain::EntityId& school,
                                                       const EventEnvelope& envelope,
                                                       const domain::SchoolMemento& after) = 0;
};

}  // namespace tessaryn::persistence
