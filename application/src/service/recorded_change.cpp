/*
 * Applies one event to a loaded school, then appends it to the store with a memento of the
 * resulting state. Applying comes first because the memento must already include the event.
 */
#include "application/src/service/recorded_change.hpp"

#include <utility>

namespace tessaryn::application {

ServiceResult<void> record_change(persistence::SchoolEventStore& schools,
                                  const domain::EntityId& school,
                                  persistence::LoadedSchool& current, domain::SchoolEvent event,
                                  const ServiceEnvironment& environment, const std::string& actor) {
  // A refused event ends here, before an id is drawn or anything is written.
  if (auto applied = from_domain(current.school.apply_checked(event)); !applied) return applied;
  const persistence::EventEnvelope envelope{.version = current.version + 1,
                                            .event_id = environment.new_id(),
                                            .at = environment.now(),
                                            .actor = actor,
                                            .event = std::move(event)};
  ServiceResult<void> stored =
      from_store(schools.append(school, envelope, current.school.to_memento()));
  if (!stored) return stored;
  // Moves on only after a successful append, so two calls starting from version 4 write 5 and 6.
  current.version = envelope.version;
  return {};
}

}  // namespace tessaryn::application
