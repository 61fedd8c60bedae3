#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "domain/src/events/school_event.hpp"
#include "domain/src/school/school.hpp"
#include "domain/src/values/timestamp.hpp"
#include "roster/src/results/roster_result_summary.hpp"
#include "roster/src/results/roster_solution.hpp"

namespace tessaryn::application {

inline constexpr std::string_view kDemoActor = "Datos de ejemplo";

// One change of the demo history, for the caller to wrap in an envelope.
struct DemoEvent {
  std::string actor;
  domain::Timestamp at;
  domain::SchoolEvent event;
};

// One earlier optimizer run of the demo, stored under `version` (which the solution and the
// summary carry too).
struct DemoRosterResult {
  std::uint64_t version = 0;
  roster::RosterSolution solution;
  roster::RosterResultSummary summary;
};

struct DemoHistory {
  std::vector<DemoEvent> events;
  std::vector<DemoRosterResult> results;
};

// A short history of changes for the freshly built demo school, timed before `base`, and
// three earlier runs stored against versions of that history. Both lists are empty for a
// school that lacks what the history names. The school itself is not changed.
DemoHistory demo_extra_events(const domain::School& school, const domain::Timestamp& base);

}  // namespace tessaryn::application
