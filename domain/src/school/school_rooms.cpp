/*
 * Creates, edits and removes entries of rooms_, testing the input before writing so that an error
 * leaves the rooms as they were. Rooms point at subjects by id and class groups point at rooms
 * through preferred_room_id, so both directions of reference have to be kept valid here.
 */
#include <utility>

#include "domain/src/school/collection_views.hpp"
#include "domain/src/school/name_rules.hpp"
#include "domain/src/school/school.hpp"

namespace tessaryn::domain {

using enum DomainError::Kind;

DomainResult School::add_room(const EntityId& id, std::string name, std::int32_t capacity,
                              const std::vector<EntityId>& subject_ids) {
  if (capacity <= 0) return domain_error(InvalidRoomCapacity);
  if (name_taken(rooms_, name)) return domain_error(DuplicatedRoomName);
  // All subject ids are confirmed before the room is stored. remove_subject later takes a deleted
  // subject's id out of the rooms, which keeps these references valid.
  for (const EntityId& subject_id : subject_ids) {
    if (!subjects_.contains(subject_id)) return domain_error(SubjectNotFound);
  }
  rooms_[id] = Room{id, std::move(name), capacity, {subject_ids.begin(), subject_ids.end()}};
  return {};
}

DomainResult School::rename_room(const EntityId& id, std::string name) {
  if (name_taken(rooms_, name, id)) return domain_error(DuplicatedRoomName);
  Room* room = find_in(rooms_, id);
  if (room == nullptr) return domain_error(RoomNotFound);
  room->name = std::move(name);
  return {};
}

DomainResult School::set_room_capacity(const EntityId& id, std::int32_t capacity) {
  if (capacity <= 0) return domain_error(InvalidRoomCapacity);
  Room* room = find_in(rooms_, id);
  if (room == nullptr) return domain_error(RoomNotFound);
  room->capacity = capacity;
  return {};
}

DomainResult School::set_room_subjects(const EntityId& id,
                                       const std::vector<EntityId>& subject_ids) {
  Room* room = find_in(rooms_, id);
  if (room == nullptr) return domain_error(RoomNotFound);
  for (const EntityId& subject_id : subject_ids) {
    if (!subjects_.contains(subject_id)) return domain_error(SubjectNotFound);
  }
  // The new list replaces the old one rather than adding to it, so an empty list leaves the room
  // with no subjects.
  room->subject_ids = {subject_ids.begin(), subject_ids.end()};
  return {};
}

DomainResult School::remove_room(const EntityId& id) {
  if (rooms_.erase(id) == 0) return domain_error(RoomNotFound);
  // Class groups that preferred this room go back to having no preference; otherwise they would
  // hold the id of a room that is gone.
  for (auto& [class_group_id, class_group] : class_groups_) {
    if (class_group.preferred_room_id == id) class_group.preferred_room_id.reset();
  }
  return {};
}

}  // namespace tessaryn::domain
