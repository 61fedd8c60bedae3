#pragma once

#include <string>
#include <vector>

#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/school_version.hpp"
#include "domain/src/values/timestamp.hpp"
#include "json/src/value.hpp"
#include "persistence/src/events/event_envelope.hpp"

namespace tessaryn::application {

// One stored event as the history list shows it. Members in payload order.
struct SchoolEventEntry {
  domain::SchoolVersion version = 0;
  domain::EntityId event_id = {};
  domain::Timestamp at = {};
  std::string actor = {};
  // The event's tag, "unknown" when its detail could not be made.
  std::string type = {};
  // The event as a value with the keys of every object in ascending byte order, or null.
  json::Value detail = {};

  friend bool operator==(const SchoolEventEntry&, const SchoolEventEntry&) = default;
};

// The type and detail of one event.
struct EventTypeAndDetail {
  std::string type = {};
  json::Value detail = {};
};
EventTypeAndDetail event_type_and_detail(const domain::SchoolEvent& event);

// One entry per envelope, in page order.
std::vector<SchoolEventEntry> school_event_entries(std::vector<persistence::EventEnvelope> page);

}  // namespace tessaryn::application
