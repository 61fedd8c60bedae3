/*
 * Converts one edit-log record to and from a compact JSON line. A single field table drives both
 * directions, which keeps the member names and formats of writing and reading in step.
 */
#include "roster/src/edits/roster_edit_envelope.hpp"

#include "domain/src/stored/stored_choices.hpp"
#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "json/src/document.hpp"
#include "json/src/value_readers.hpp"
#include "json/src/writer.hpp"

namespace tessaryn::roster {

const json::RecordTable<RosterEditEnvelope>& RosterEditEnvelope::table() {
  using json::required;
  using E = RosterEditEnvelope;
  // Built once, on the first call, and shared by all later ones.
  static const json::RecordTable<E> table(
      "RosterEditEnvelope",
      {
          required("seq", &E::seq, json::read_u64),
          required("eventId", &E::event_id, domain::read_entity_id, domain::write_entity_id),
          required("at", &E::at, domain::read_rfc3339_timestamp, domain::write_checked_rfc3339),
          required("actor", &E::actor, json::read_string),
          required("event", &E::event, RosterEditEvent::read_json),
      });
  return table;
}

json::Result<std::string> RosterEditEnvelope::write_json(const RosterEditEnvelope& envelope) {
  // Tested before any output, so an unwritable time comes back as an error and no partial line is
  // produced.
  if (auto writable = domain::check_rfc3339_writable(envelope.at); !writable) {
    return std::unexpected(std::move(writable.error()));
  }
  json::Writer writer = json::Writer::compact();
  table().write(writer, envelope);
  // `finish` is called on the writer as an rvalue; do not use the writer after this.
  return std::move(writer).finish();
}

json::Result<RosterEditEnvelope> RosterEditEnvelope::read_json(std::string_view line) {
  return json::read_text(line, table());
}

}  // namespace tessaryn::roster
