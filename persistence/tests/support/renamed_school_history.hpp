/*
 * Builds change envelopes and the schools they should lead to from nothing but a version number.
 * Both sides take the name from the same function, so a school rebuilt from the envelopes can be
 * compared directly with the expected one.
 */
#pragma once

#include <string>
#include <vector>

#include "domain/src/school/school.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/school_version.hpp"
#include "domain/src/values/time_of_day.hpp"
#include "domain/src/values/timestamp.hpp"
#include "persistence/src/events/event_envelope.hpp"

namespace tessaryn::persistence::testing {

// A history in which every change renames the school: version v names it "School v", so the
// school at any version is known without replaying anything.
inline const domain::EntityId kHistorySchool =
    domain::EntityId::parse("6f1c2a4e-8d3b-4f5a-9c7e-1b2d3e4f5a6b").value();

// Version 3 gives "School 3". Distinct versions give distinct names, so a school at the wrong
// version shows up by its name.
inline std::string name_at(domain::SchoolVersion version) {
  return "School " + std::to_string(version);
}

// The event id is new on each call, so two envelopes for the same version are not equal; keep the
// envelope if it is to be compared later. The time is the same for every version and says nothing
// about order.
inline EventEnvelope rename_envelope(domain::SchoolVersion version) {
  const auto date = domain::CivilDate::from_ymd(2025, 3, 4).value();
  const auto time = domain::TimeOfDay::from_hms(10, 30, 0, 0).value();
  return EventEnvelope{.version = version,
                       .event_id = domain::EntityId::new_v4(),
                       .at = domain::Timestamp::from_local(date, time, 0).value(),
                       .actor = "local",
                       .event = {domain::SchoolRenamed{name_at(version)}}};
}

inline domain::School school_at(domain::SchoolVersion version) {
  return domain::School(kHistorySchool, name_at(version));
}

// Keeps order and repeats, so a gap, a swap or a duplicate in the list stays visible.
inline std::vector<domain::SchoolVersion> versions_of(const std::vector<EventEnvelope>& envelopes) {
  std::vector<domain::SchoolVersion> versions;
  for (const EventEnvelope& envelope : envelopes) versions.push_back(envelope.version);
  return versions;
}

}  // namespace tessaryn::persistence::testing
