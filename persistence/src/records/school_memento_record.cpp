/*
 * Assembles the complete JSON description of a school from the tables of its parts. The first call
 * builds this table and, through the record functions it calls, the tables nested in it; later
 * calls return the finished object. Reading and writing both go through it, so the two directions
 * cannot drift apart. The nesting must stay free of cycles: a record function that led back here
 * during the first call would re-enter the setup of its own static, which C++ leaves undefined.
 */
#include "persistence/src/records/school_memento_record.hpp"

#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "json/src/value_readers.hpp"
#include "persistence/src/records/bell_schedule_records.hpp"
#include "persistence/src/records/class_group_records.hpp"
#include "persistence/src/records/elective_block_records.hpp"
#include "persistence/src/records/group_records.hpp"
#include "persistence/src/records/record_fields.hpp"
#include "persistence/src/records/room_records.hpp"
#include "persistence/src/records/roster_pin_record.hpp"
#include "persistence/src/records/rostering_objectives_record.hpp"
#include "persistence/src/records/subject_teacher_records.hpp"
#include "persistence/src/records/turn_activity_records.hpp"

namespace tessaryn::persistence {

const json::RecordTable<domain::SchoolMemento>& school_memento_record() {
  using R = domain::SchoolMemento;
  // The required members come first and the defaulted ones after them. A new member needs a
  // default, or records stored before it existed would be refused; placing it last also keeps the
  // positions of the others. An absent "rosteringObjectives" and an empty object give the same
  // result, since both end in the defaults of the domain struct.
  static const json::RecordTable<R> table(
      "SchoolMemento",
      {
          id_field("id", &R::id),
          json::required("name", &R::name, json::read_string),
          required_list_field("subjects", &R::subjects, subject_record()),
          required_list_field("teachers", &R::teachers, teacher_record()),
          required_list_field("classGroups", &R::class_groups, class_group_record()),
          required_record_field("schedule", &R::schedule, bell_schedule_record()),
          defaulted_list_field("rooms", &R::rooms, room_record()),
          defaulted_list_field("electives", &R::electives, elective_block_record()),
          defaulted_list_field("simultaneousGroups", &R::simultaneous_groups,
                               simultaneous_group_record()),
          defaulted_list_field("followsGroups", &R::follows_groups, follows_group_record()),
          defaulted_list_field("teacherSlotAvoidances", &R::teacher_slot_avoidances,
                               teacher_slot_avoidance_record()),
          defaulted_list_field("departments", &R::departments, department_record()),
          defaulted_list_field("classGroupSlotBlocks", &R::class_group_slot_blocks,
                               class_group_slot_block_record()),
          defaulted_list_field("rosterPins", &R::roster_pins, roster_pin_record()),
          defaulted_record_field("rosteringObjectives", &R::rostering_objectives,
                                 rostering_objectives_record(), domain::RosteringObjectives{}),
          defaulted_list_field("complementaryActivities", &R::complementary_activities,
                               complementary_activity_record()),
          defaulted_list_field("turns", &R::turns, turn_record()),
      });
  return table;
}

}  // namespace tessaryn::persistence
