#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/timestamp.hpp"
#include "json/src/error.hpp"
#include "json/src/record_table.hpp"
#include "roster/src/edits/roster_edit_event.hpp"

namespace tessaryn::roster {

// One line of a saved roster version's edit log.
struct RosterEditEnvelope {
  // 1-based position in the version's edit log: the edits already stored plus one.
  std::uint64_t seq = 0;
  domain::EntityId event_id;
  // When the edit was recorded, in UTC.
  domain::Timestamp at;
  // "local" for every edit the system makes.
  std::string actor;
  RosterEditEvent event;

  static const json::RecordTable<RosterEditEnvelope>& table();

  // The compact line, without a line feed. Fails only for an "at" outside the RFC 3339 range.
  static json::Result<std::string> write_json(const RosterEditEnvelope& envelope);
  // One line of the log; only white space may follow the record.
  static json::Result<RosterEditEnvelope> read_json(std::string_view line);

  friend bool operator==(const RosterEditEnvelope&, const RosterEditEnvelope&) = default;
};

}  // namespace tessaryn::roster
