#include "application/src/demo/ensure_demo_school.hpp"

#include "application/src/demo/demo_history.hpp"
#include "application/src/demo/demo_ids.hpp"
#include "application/src/demo/demo_school.hpp"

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
  if (const auto loaded = schools.load(id); loaded) {
    return DemoSeeding::AlreadyPresent;
  } else if (loaded.error().kind() != persistence::PersistenceError::Kind::NotFound) {
    return store_failure(loaded.error());
  }

  auto built = build_demo_school();
  if (!built) return std::unexpected(std::move(built.error()));
  domain::School& school = *built;
  if (auto created = schools.create(id, school.to_memento()); !created) {
    return store_failure(created.error());
  }

  DemoHistory history = demo_extra_events(school, now);
  domain::SchoolVersion version = 0;
  for (DemoEvent& event : history.events) {
    school.apply(event.event);
    const persistence::EventEnvelope envelope{++version, domain::EntityId::new_v4(), event.at,
                                              std::move(event.actor), std::move(event.event)};
    if (auto appended = schools.append(id, envelope, school.to_memento()); !appended) {
      return store_failure(appended.error());
    }
  }
  for (const DemoRosterResult& result : history.results) {
    if (auto saved = rosters.save_version(id, result.version, result.solution); !saved) {
      return store_failure(saved.error());
    }
    if (auto logged = rosters.append_result(id, result.summary); !logged) {
      return store_failure(logged.error());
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
