#pragma once

#include <string>

#include "domain/src/values/school_version.hpp"
#include "domain/src/values/time_of_day.hpp"
#include "domain/src/values/timestamp.hpp"
#include "persistence/src/events/event_envelope.hpp"

namespace tessaryn::bench {

// The change of version `version` in the store benchmarks' histories: the school renamed to
// "School <version>".
inline persistence::EventEnvelope rename_at(domain::SchoolVersion version) {
  const auto date = domain::CivilDate::from_ymd(2025, 3, 4).value();
  const auto time = domain::TimeOfDay::from_hms(10, 30, 0, 0).value();
  return {.version = version,
          .event_id = domain::EntityId::new_v4(),
          .at = domain::Timestamp::from_local(date, time, 0).value(),
          .actor = "local",
          .event = {domain::SchoolRenamed{"School " + std::to_string(version)}}};
}

}  // namespace tessaryn::bench
