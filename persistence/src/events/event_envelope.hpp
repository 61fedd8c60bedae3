#pragma once

#include <string>

#include "domain/src/events/school_event.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/school_version.hpp"
#include "domain/src/values/timestamp.hpp"
#include "json/src/error.hpp"
#include "json/src/record_table.hpp"

namespace tessaryn::persistence {

// One line of a school's event log: the event with the version it gave the school, its own
// id, the time of the change and who made it.
struct EventEnvelope {
  domain::SchoolVersion version = 0;
  domain::EntityId event_id;
  domain::Timestamp at;
  std::string actor;
  domain::SchoolEvent event;

  friend bool operator==(const EventEnvelope&, const EventEnvelope&) = default;
};

// "version", "eventId", "at" ("YYYY-MM-DD HH:MM:SS.f +HH:MM:SS"), "actor", "event", all
// required, in this order; also read as an array of the five values ("struct EventEnvelope
// with 5 elements" when shorter).
const json::RecordTable<EventEnvelope>& event_envelope_record();

// The envelope as one compact line without its line feed, or the writer's refusal (a text
// that is not valid UTF-8).
json::Result<std::string> write_event_envelope(const EventEnvelope& envelope);

}  // namespace tessaryn::persistence
