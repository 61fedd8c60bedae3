/*
 * Maps one event log line to and from JSON through a single field table. The table calls
 * read_school_event and write_school_event for the nested event, so the payload rules stay with
 * the event kinds. Writing runs the table over a compact writer and leaves any failure to the
 * writer's final result.
 */
#include "persistence/src/events/event_envelope.hpp"

#include <utility>

#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "json/src/value_readers.hpp"
#include "json/src/writer.hpp"
#include "persistence/src/events/event_values.hpp"
#include "persistence/src/events/school_event_format.hpp"
#include "persistence/src/records/record_fields.hpp"

namespace tessaryn::persistence {

const json::RecordTable<EventEnvelope>& event_envelope_record() {
  // Built on the first call and shared by later ones, so the returned reference stays valid until
  // the program ends.
  static const json::RecordTable<EventEnvelope> record(
      "EventEnvelope", {
                           json::required("version", &EventEnvelope::version, json::read_u64),
                           id_field("eventId", &EventEnvelope::event_id),
                           json::required("at", &EventEnvelope::at, domain::read_event_timestamp,
                                          domain::write_event_timestamp),
                           json::required("actor", &EventEnvelope::actor, json::read_string),
                           json::required(
                               "event", &EventEnvelope::event,
                               [](const json::Value& value, const json::Context& context) {
                                 // Passes the caller's context on; without it the default
                                 // Context::event() of read_school_event would apply.
                                 return read_school_event(value, context);
                               },
                               write_school_event),
                       });
  return record;
}

json::Result<std::string> write_event_envelope(const EventEnvelope& envelope) {
  json::Writer writer = json::Writer::compact();
  event_envelope_record().write(writer, envelope);
  // Finishing consumes the writer, hence the move.
  return std::move(writer).finish();
}

}  // namespace tessaryn::persistence
