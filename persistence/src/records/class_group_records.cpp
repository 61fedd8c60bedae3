/*
 * Describes how a class group and its weekly requirements are read from and written to JSON. Each
 * function keeps one static table, built on its first call. The class group table asks for the
 * requirement table while it is being built, so the inner one is finished first.
 */
#include "persistence/src/records/class_group_records.hpp"

#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "json/src/value_readers.hpp"
#include "persistence/src/records/block_pattern_record.hpp"
#include "persistence/src/records/record_fields.hpp"

namespace tessaryn::persistence {

const json::RecordTable<domain::WeeklySubjectRequirementMemento>& weekly_requirement_record() {
  using R = domain::WeeklySubjectRequirementMemento;
  // Two members are enough: a subject id with "weeklySlotsRequired" 4 reads as 4 slots, spread,
  // with no teacher and no co-teacher.
  static const json::RecordTable<R> table(
      "WeeklySubjectRequirementMemento",
      {
          id_field("subjectId", &R::subject_id),
          json::required("weeklySlotsRequired", &R::weekly_slots_required, json::read_i32),
          defaulted_record_field("blockPattern", &R::block_pattern, block_pattern_record(),
                                 domain::BlockPattern::spread()),
          optional_id_field("teacherId", &R::teacher_id),
          optional_id_field("coTeacherId", &R::co_teacher_id),
      });
  return table;
}

const json::RecordTable<domain::ClassGroupMemento>& class_group_record() {
  using R = domain::ClassGroupMemento;
  // The requirements are nested through their own table, so a change to that table changes the
  // class group record as well.
  static const json::RecordTable<R> table(
      "ClassGroupMemento",
      {
          id_field("id", &R::id),
          json::required("name", &R::name, json::read_string),
          json::required("numberOfStudents", &R::number_of_students, json::read_i32),
          optional_id_field("preferredRoomId", &R::preferred_room_id),
          defaulted_list_field("weeklySubjectRequirements", &R::weekly_subject_requirements,
                               weekly_requirement_record()),
      });
  return table;
}

}  // namespace tessaryn::persistence
