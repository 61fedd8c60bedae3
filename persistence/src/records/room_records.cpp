/*
 * Describes the JSON forms of a room and of a slot block for a class group. Each function builds
 * its static table on the first call and returns that same table afterwards, for reading and
 * writing alike.
 */
#include "persistence/src/records/room_records.hpp"

#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "json/src/value_readers.hpp"
#include "persistence/src/records/record_fields.hpp"

namespace tessaryn::persistence {

const json::RecordTable<domain::RoomMemento>& room_record() {
  using R = domain::RoomMemento;
  // An absent "subjectIds" and an empty list read the same, so both mean a room with no subject
  // restriction.
  static const json::RecordTable<R> table(
      "RoomMemento", {
                         id_field("id", &R::id),
                         json::required("name", &R::name, json::read_string),
                         json::required("capacity", &R::capacity, json::read_i32),
                         id_list_field("subjectIds", &R::subject_ids),
                     });
  return table;
}

const json::RecordTable<domain::ClassGroupSlotBlockMemento>& class_group_slot_block_record() {
  using R = domain::ClassGroupSlotBlockMemento;
  // The block has no id of its own; the class group and the time slot together are its whole
  // content.
  static const json::RecordTable<R> table("ClassGroupSlotBlockMemento",
                                          {
                                              id_field("classGroupId", &R::class_group_id),
                                              id_field("timeSlotId", &R::time_slot_id),
                                          });
  return table;
}

}  // namespace tessaryn::persistence
