/*
 * Makes the changes to a school's rooms and turns. Each operation wraps its arguments in one
 * domain event and passes it to change_school, which loads the school, applies and records the
 * event and returns the new view. Names are checked here first; whether an id or a number fits the
 * school is not decided here, so such a refusal comes back as the error of change_school.
 */
#include <string>

#include "application/src/service/argument_checks.hpp"
#include "application/src/service/school_service.hpp"
#include "domain/src/values/unicode_text.hpp"

namespace tessaryn::application {

using domain::EntityId;
using domain::SchoolEvent;

ServiceResult<SchoolView> SchoolService::add_room(const EntityId& school, const std::string& name,
                                                  std::int32_t capacity,
                                                  const std::vector<EntityId>& subjects) const {
  // Checked before an id is drawn or the school loaded, so a refused name costs nothing.
  if (auto checked = require_name(name); !checked) return std::unexpected(checked.error());
  // The event carries the name without outer white space: "  Lab " is recorded as "Lab".
  const std::string trimmed(domain::trim_white_space(name));
  // The id is drawn here and travels inside the event, so applying the event needs no source of
  // ids.
  const EntityId id = environment_.new_id();
  return change_school(
      school, SchoolEvent{domain::RoomAdded{
                  .room_id = id, .name = trimmed, .capacity = capacity, .subject_ids = subjects}});
}

ServiceResult<SchoolView> SchoolService::rename_room(const EntityId& school, const EntityId& room,
                                                     const std::string& new_name) const {
  if (auto checked = require_name(new_name); !checked) return std::unexpected(checked.error());
  return change_school(school, SchoolEvent{domain::RoomRenamed{.room_id = room, .to = new_name}});
}

ServiceResult<SchoolView> SchoolService::set_room_capacity(const EntityId& school,
                                                           const EntityId& room,
                                                           std::int32_t capacity) const {
  return change_school(school,
                       SchoolEvent{domain::RoomCapacitySet{.room_id = room, .capacity = capacity}});
}

// The given list goes into the event whole, not as additions and removals, so a caller who wants
// to keep a subject must include it.
ServiceResult<SchoolView> SchoolService::set_room_subjects(
    const EntityId& school, const EntityId& room, const std::vector<EntityId>& subjects) const {
  return change_school(
      school, SchoolEvent{domain::RoomSubjectsSet{.room_id = room, .subject_ids = subjects}});
}

ServiceResult<SchoolView> SchoolService::remove_room(const EntityId& school,
                                                     const EntityId& room) const {
  return change_school(school, SchoolEvent{domain::RoomRemoved{.room_id = room}});
}

// Follows the same steps as add_room: check the name, trim it, draw an id, then record one event.
ServiceResult<SchoolView> SchoolService::add_turn(const EntityId& school,
                                                  const std::string& name) const {
  if (auto checked = require_name(name); !checked) return std::unexpected(checked.error());
  const std::string trimmed(domain::trim_white_space(name));
  const EntityId id = environment_.new_id();
  return change_school(school, SchoolEvent{domain::TurnAdded{.turn_id = id, .name = trimmed}});
}

ServiceResult<SchoolView> SchoolService::rename_turn(const EntityId& school, const EntityId& turn,
                                                     const std::string& new_name) const {
  if (auto checked = require_name(new_name); !checked) return std::unexpected(checked.error());
  // Trimmed as in add_turn, so a renamed turn and a new one store their names in the same form.
  const std::string trimmed(domain::trim_white_space(new_name));
  return change_school(school, SchoolEvent{domain::TurnRenamed{.turn_id = turn, .to = trimmed}});
}

// The new order is the order of the ids in the list, which is passed on in full; a single move is
// therefore expressed by sending the whole sequence.
ServiceResult<SchoolView> SchoolService::reorder_turns(
    const EntityId& school, const std::vector<EntityId>& ordered_ids) const {
  return change_school(school, SchoolEvent{domain::TurnsReordered{.ordered_ids = ordered_ids}});
}

ServiceResult<SchoolView> SchoolService::remove_turn(const EntityId& school,
                                                     const EntityId& turn) const {
  return change_school(school, SchoolEvent{domain::TurnRemoved{.turn_id = turn}});
}

}  // namespace tessaryn::application
