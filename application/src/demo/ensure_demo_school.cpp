/*
 * Puts the demo school into storage once. If nothing is stored under its id, the built school is
 * saved as the starting state, the extra changes are recorded on top of it one by one, and the
 * earlier optimizer runs come last. The order matters, because changes and runs are stored under
 * the id of a school that must exist first. The start-up wrapper only supplies the current time
 * and turns a failure into text.
 */
#include "application/src/demo/ensure_demo_school.hpp"

#include "application/src/demo/demo_history.hpp"
#include "application/src/demo/demo_ids.hpp"
#include "application/src/demo/demo_school.hpp"
#include "application/src/service/recorded_change.hpp"
#include "persistence/src/stores/stored_optimizer_result.hpp"

namespace tessaryn::application {

namespace {

std::unexpected<std::string> store_failure(const persistence::PersistenceError& error) {
  return std::unexpected("persistence: " + error.message());
}

}  // namespace

std::expected<DemoSeeding, std::string> ensure_demo_school(persistence::SchoolEventStore& schools,
                                                           persistence::RosterStore& rosters,
                                                           const domain::Timestamp& now) {
  const domain::EntityId id = demo_school_id();
  // Only NotFound lets the seeding go on. After another load error a school may still be stored
  // under this id, so nothing is created.
  if (const auto loaded = schools.load(id); loaded) {
    return DemoSeeding::AlreadyPresent;
  } else if (loaded.error().kind() != persistence::PersistenceError::Kind::NotFound) {
    return store_failure(loaded.error());
  }

  auto built = build_demo_school();
  if (!built) return std::unexpected(std::move(built.error()));
  // The memento has to be taken here, before built is moved into current below.
  if (auto created = schools.create(id, built->to_memento()); !created) {
    return store_failure(created.error());
  }

  persistence::LoadedSchool current{.school = std::move(*built), .version = 0};
  DemoHistory history = demo_extra_events(current.school, now);
  for (DemoEvent& event : history.events) {
    // The change gets its time from the history, not from the clock. The first lambda refers to
    // the loop's event, so stamp must not outlive the iteration.
    const ServiceEnvironment stamp{.now = [&event] { return event.at; },
                                   .new_id = [] { return domain::EntityId::new_v4(); }};
    if (auto recorded =
            record_change(schools, id, current, std::move(event.event), stamp, event.actor);
        !recorded) {
      // A refused change is never recorded; the seeding stops there.
      if (recorded.error().kind() != ServiceError::Kind::domain) {
        return std::unexpected(recorded.error().text());
      }
      // The version counts up from 0, so a refusal at version 0 is reported as change 1.
      return std::unexpected("seed: demo change " + std::to_string(current.version + 1) +
                             " refused: " + recorded.error().text());
    }
  }
  // Earlier runs: none of them is the latest roster.
  for (const DemoRosterResult& result : history.results) {
    if (auto stored = persistence::store_run_record(rosters, id, result.solution, result.summary);
        !stored) {
      return store_failure(stored.error());
    }
  }
  return DemoSeeding::Created;
}

void seed_demo_school_at_startup(persistence::SchoolEventStore& schools,
                                 persistence::RosterStore& rosters, std::ostream& errors) {
  if (auto seeded = ensure_demo_school(schools, rosters, domain::Timestamp::now_utc()); !seeded) {
    errors << "seed default school: " << seeded.error() << '\n';
  }
}

}  // namespace tessaryn::application
