/*
 * Gives stored events their type tag and JSON detail for the history list. The tag is read back
 * out of the detail, so the two agree.
 */
#include "application/src/history/school_event_entry.hpp"

#include <utility>

#include "application/src/history/event_detail.hpp"

namespace tessaryn::application {

EventTypeAndDetail event_type_and_detail(const domain::SchoolEvent& event) {
  json::Result<json::Value> detail = school_event_to_json(event);
  // A failed conversion still yields a result, so the event keeps its place in the list.
  if (!detail) return {.type = "unknown", .detail = json::Value::null()};
  const json::Value* type = detail->find("type");
  // Copied out before the detail is moved below, because `type` points into it.
  std::string type_text =
      type != nullptr && type->kind() == json::Kind::string ? type->as_string() : "unknown";
  return {.type = std::move(type_text), .detail = std::move(*detail)};
}

std::vector<SchoolEventEntry> school_event_entries(std::vector<persistence::EventEnvelope> page) {
  std::vector<SchoolEventEntry> entries;
  entries.reserve(page.size());
  // The page was taken by value, so each actor can be moved out of its envelope.
  for (persistence::EventEnvelope& envelope : page) {
    EventTypeAndDetail described = event_type_and_detail(envelope.event);
    entries.push_back({.version = envelope.version,
                       .event_id = envelope.event_id,
                       .at = envelope.at,
                       .actor = std::move(envelope.actor),
                       .type = std::move(described.type),
                       .detail = std::move(described.detail)});
  }
  return entries;
}

}  // namespace tessaryn::application
