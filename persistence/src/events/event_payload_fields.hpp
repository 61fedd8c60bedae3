#pragma once

#include <vector>

#include "json/src/record_table.hpp"
#include "persistence/src/events/event_value_forms.hpp"
#include "persistence/src/records/value_forms.hpp"

namespace tessaryn::persistence {

// The payload fields of an event kind, in its declared key order, each member in the event
// form of its type. A kind whose stored payload differs from what its members give (another
// value form) specialises this.
template <class Kind>
struct EventPayloadFields {
  static std::vector<json::Field<Kind>> make() { return form_fields<EventValueForm, Kind>(); }
};

}  // namespace tessaryn::persistence
