#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/src/events/school_event.hpp"
#include "domain/src/school/block_pattern/block_pattern.hpp"
#include "domain/src/school/school.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/school_version.hpp"
#include "domain/src/values/timestamp.hpp"
#include "json/src/value.hpp"
#include "persistence/src/events/event_envelope.hpp"
#include "roster/src/results/roster_result_summary.hpp"

namespace tessaryn::application {

enum class HistoryChangeKind : std::uint8_t {
  created,
  renamed,
  removed,
  value_set,
  assigned,
  unassigned,
  pinned,
  unpinned,
  reordered,
  bulk,
  restored,
  other,
};

// "created", "renamed", ..., "valueSet", ..., "other".
std::string_view history_change_kind_name(HistoryChangeKind kind);

// An entity a change names: its type ("subject", "timeSlot", ...) and its display label.
struct EntityRef {
  std::string entity_type = {};
  std::string label = {};
  friend bool operator==(const EntityRef&, const EntityRef&) = default;
};

// A value shown before or after a change.
struct HistoryValue {
  enum class Kind : std::uint8_t { text, number, color, level, label, pattern };

  Kind kind = Kind::text;
  // The text, colour, level or label.
  std::string value = {};
  std::int32_t number = 0;
  // Of a label: the type of the entity it names.
  std::string entity_type = {};
  // Of a pattern.
  bool spread = false;
  std::vector<std::uint8_t> blocks = {};
  std::vector<std::uint8_t> gaps = {};

  static HistoryValue text(std::string value);
  static HistoryValue number_value(std::int32_t value);
  static HistoryValue color(std::string value);
  static HistoryValue level(std::string value);
  static HistoryValue label(std::string value, std::string entity_type);
  static HistoryValue pattern(const domain::BlockPattern& pattern);
  // A cleared reference: "—".
  static HistoryValue cleared();

  friend bool operator==(const HistoryValue&, const HistoryValue&) = default;
};

// What one event changed, told about one entity.
struct HistoryChange {
  HistoryChangeKind kind = HistoryChangeKind::other;
  EntityRef entity = {};
  std::optional<std::string> field = {};
  std::optional<HistoryValue> before = {};
  std::optional<HistoryValue> after = {};
  std::vector<EntityRef> related = {};
  std::optional<std::int32_t> count = {};
  friend bool operator==(const HistoryChange&, const HistoryChange&) = default;
};

// One described event of a school's history. In the payload the change's members stand
// between "actor" and "roster".
struct HistoryEntry {
  domain::SchoolVersion version = {};
  domain::EntityId event_id = {};
  domain::Timestamp at = {};
  std::string actor = {};
  HistoryChange change = {};
  // The run-log line of an optimizer run stored at this version.
  std::optional<roster::RosterResultSummary> roster = {};
  std::string type = {};
  json::Value detail = {};
  friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

// "#" and the first six characters of the id's text: the label of an entity not in the school.
std::string missing_label(const domain::EntityId& id);

// The change an event makes, told against the school as it stood just before it.
HistoryChange describe_event(const domain::SchoolEvent& event, const domain::School& before);

// The envelope's entry, described against the school just before its event; no roster.
HistoryEntry describe_events(const persistence::EventEnvelope& envelope,
                             const domain::School& before);

// The page in reverse order (oldest first for a page fetched newest first).
std::vector<persistence::EventEnvelope> reverse_event_page(
    std::vector<persistence::EventEnvelope> page);

// The payload form: "version", "eventId", "at", "actor", "kind", "entity", "field", "before",
// "after", "related", "count", "roster", "type", "detail", absent optionals and an empty
// "related" left out.
json::Value history_entry_json(const HistoryEntry& entry);
json::Value history_value_json(const HistoryValue& value);

}  // namespace tessaryn::application
