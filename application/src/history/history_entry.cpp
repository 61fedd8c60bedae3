/*
 * Turns a stored event into a history entry and the entry into its JSON payload. describe_events
 * joins three sources: the envelope's own fields, the change told by describe_event, and the type
 * and detail from event_type_and_detail. history_entry_json then writes the entry out, nesting
 * each before and after value through history_value_json. The HistoryValue factories fill just the
 * members that belong to their kind, and history_value_json picks members by the same kind, so a
 * new kind has to be added on both sides and in value_kind_name.
 */
#include "application/src/history/history_entry.hpp"

#include <algorithm>
#include <utility>

#include "application/src/history/school_event_entry.hpp"
#include "json/src/parser.hpp"

namespace tessaryn::application {

// The names go into the payload under "kind", so changing one changes what readers receive. The
// views point at string literals and stay valid after the call.
std::string_view history_change_kind_name(HistoryChangeKind kind) {
  switch (kind) {
    case HistoryChangeKind::created:
      return "created";
    case HistoryChangeKind::renamed:
      return "renamed";
    case HistoryChangeKind::removed:
      return "removed";
    case HistoryChangeKind::value_set:
      return "valueSet";
    case HistoryChangeKind::assigned:
      return "assigned";
    case HistoryChangeKind::unassigned:
      return "unassigned";
    case HistoryChangeKind::pinned:
      return "pinned";
    case HistoryChangeKind::unpinned:
      return "unpinned";
    case HistoryChangeKind::reordered:
      return "reordered";
    case HistoryChangeKind::bulk:
      return "bulk";
    case HistoryChangeKind::restored:
      return "restored";
    case HistoryChangeKind::other:
      return "other";
  }
  // Reached only by a value that is no enumerator, such as a cast integer. The switch has no
  // default, which lets a compiler warn when a new enumerator lacks a name.
  return "other";
}

HistoryValue HistoryValue::text(std::string value) {
  return {.kind = Kind::text, .value = std::move(value)};
}
// Leaves `value` empty. Equality compares every member, the ones a kind does not use included, so
// those should keep their defaults.
HistoryValue HistoryValue::number_value(std::int32_t value) {
  return {.kind = Kind::number, .number = value};
}
HistoryValue HistoryValue::color(std::string value) {
  return {.kind = Kind::color, .value = std::move(value)};
}
HistoryValue HistoryValue::level(std::string value) {
  return {.kind = Kind::level, .value = std::move(value)};
}
HistoryValue HistoryValue::label(std::string value, std::string entity_type) {
  return {.kind = Kind::label, .value = std::move(value), .entity_type = std::move(entity_type)};
}
HistoryValue HistoryValue::cleared() { return text("\u2014"); }

HistoryValue HistoryValue::pattern(const domain::BlockPattern& pattern) {
  HistoryValue value{.kind = Kind::pattern, .spread = pattern.is_spread()};
  // When the pattern gives no fixed blocks, `blocks` and `gaps` stay empty and `spread` is all
  // that is recorded.
  if (const auto* fixed = pattern.as_fixed_blocks()) {
    value.blocks = fixed->blocks;
    // One gap between each two blocks: the stored ones, cut or filled up with 0.
    value.gaps.assign(fixed->blocks.empty() ? 0 : fixed->blocks.size() - 1, 0);
    // The smaller size bounds the copy on both sides. Three blocks make gaps {0, 0}: stored {1}
    // gives {1, 0}, stored {1, 2, 3} gives {1, 2}. The empty test above keeps size() - 1 from
    // wrapping round to a huge count when there are no blocks.
    std::copy_n(fixed->gaps.begin(), std::min(fixed->gaps.size(), value.gaps.size()),
                value.gaps.begin());
  }
  return value;
}

HistoryEntry describe_events(const persistence::EventEnvelope& envelope,
                             const domain::School& before) {
  // Kept in a local so that its type and detail can be moved into the entry rather than copied.
  EventTypeAndDetail described = event_type_and_detail(envelope.event);
  return {.version = envelope.version,
          .event_id = envelope.event_id,
          .at = envelope.at,
          .actor = envelope.actor,
          .change = describe_event(envelope.event, before),
          .roster = std::nullopt,
          .type = std::move(described.type),
          .detail = std::move(described.detail)};
}

std::vector<persistence::EventEnvelope> reverse_event_page(
    std::vector<persistence::EventEnvelope> page) {
  std::ranges::reverse(page);
  return page;
}

namespace {

// An empty list becomes an empty array, so a pattern's "blocks" and "gaps" are present even when
// it has none.
json::Value small_numbers(const std::vector<std::uint8_t>& numbers) {
  std::vector<json::Value> elements;
  elements.reserve(numbers.size());
  for (std::uint8_t n : numbers) elements.push_back(json::Value::unsigned_integer(n));
  return json::Value::array(std::move(elements));
}

json::Value entity_ref_json(const EntityRef& ref) {
  json::Value object = json::Value::object();
  object.push("entityType", json::Value::string(ref.entity_type));
  object.push("label", json::Value::string(ref.label));
  return object;
}

std::string_view value_kind_name(HistoryValue::Kind kind) {
  switch (kind) {
    case HistoryValue::Kind::text:
      return "text";
    case HistoryValue::Kind::number:
      return "number";
    case HistoryValue::Kind::color:
      return "color";
    case HistoryValue::Kind::level:
      return "level";
    case HistoryValue::Kind::label:
      return "label";
    case HistoryValue::Kind::pattern:
      return "pattern";
  }
  return "text";
}

// The summary is written by its own JSON writer and parsed back, so the payload keeps that
// writer's form. If either step fails the result is null: the entry then carries "roster" as null,
// while an entry without a roster has no such member.
json::Value summary_json(const roster::RosterResultSummary& summary) {
  json::Result<std::string> text = roster::RosterResultSummary::write_json(summary);
  if (!text) return json::Value::null();
  json::Result<json::Value> value = json::parse(*text);
  return value ? std::move(*value) : json::Value::null();
}

}  // namespace

// "kind" tells a reader which members follow: number_value(5) gives kind "number" and value 5,
// while a pattern has no "value" at all.
json::Value history_value_json(const HistoryValue& value) {
  json::Value object = json::Value::object();
  object.push("kind", json::Value::string(std::string(value_kind_name(value.kind))));
  switch (value.kind) {
    case HistoryValue::Kind::number:
      object.push("value", json::Value::signed_integer(value.number));
      break;
    case HistoryValue::Kind::label:
      object.push("value", json::Value::string(value.value));
      object.push("entity_type", json::Value::string(value.entity_type));
      break;
    case HistoryValue::Kind::pattern:
      object.push("spread", json::Value::boolean(value.spread));
      object.push("blocks", small_numbers(value.blocks));
      object.push("gaps", small_numbers(value.gaps));
      break;
    // Text, color and level differ only in "kind"; each keeps its content in the string.
    default:
      object.push("value", json::Value::string(value.value));
      break;
  }
  return object;
}

json::Value history_entry_json(const HistoryEntry& entry) {
  const HistoryChange& change = entry.change;
  json::Value object = json::Value::object();
  object.push("version", json::Value::unsigned_integer(entry.version));
  object.push("eventId", json::Value::string(entry.event_id.to_string()));
  object.push("at", json::Value::string(domain::format_event_time(entry.at)));
  object.push("actor", json::Value::string(entry.actor));
  object.push("kind", json::Value::string(std::string(history_change_kind_name(change.kind))));
  object.push("entity", entity_ref_json(change.entity));
  // Absent optionals are skipped rather than written as null, so a missing "count" stays distinct
  // from a count of 0.
  if (change.field) object.push("field", json::Value::string(*change.field));
  if (change.before) object.push("before", history_value_json(*change.before));
  if (change.after) object.push("after", history_value_json(*change.after));
  if (!change.related.empty()) {
    std::vector<json::Value> related;
    related.reserve(change.related.size());
    for (const EntityRef& ref : change.related) related.push_back(entity_ref_json(ref));
    object.push("related", json::Value::array(std::move(related)));
  }
  if (change.count) object.push("count", json::Value::signed_integer(*change.count));
  if (entry.roster) object.push("roster", summary_json(*entry.roster));
  object.push("type", json::Value::string(entry.type));
  // Copied, since the entry is const. It is written even when null, which goes with the type
  // "unknown".
  object.push("detail", entry.detail);
  return object;
}

}  // namespace tessaryn::application
