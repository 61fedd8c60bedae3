/*
 * Builds the tables that both read and write departments, subjects, teachers and slot avoidances,
 * pairing each stored key with a struct member. Each function makes its table on the first call,
 * keeps it in a static and returns a reference to it, so callers may hold that reference while the
 * program runs. The order of the fields in a list is the order of the keys in the stored text, so
 * moving an entry changes what is written.
 */
#include "persistence/src/records/subject_teacher_records.hpp"

#include "domain/src/stored/stored_choices.hpp"
#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "json/src/value_readers.hpp"
#include "persistence/src/records/record_fields.hpp"

namespace tessaryn::persistence {

const json::RecordTable<domain::DepartmentMemento>& department_record() {
  using R = domain::DepartmentMemento;
  static const json::RecordTable<R> table("DepartmentMemento",
                                          {
                                              id_field("id", &R::id),
                                              json::required("name", &R::name, json::read_string),
                                          });
  return table;
}

const json::RecordTable<domain::SubjectMemento>& subject_record() {
  using R = domain::SubjectMemento;
  // A subject stored with only its id and name still reads, leaving colour, code and department
  // empty.
  static const json::RecordTable<R> table("SubjectMemento",
                                          {
                                              id_field("id", &R::id),
                                              json::required("name", &R::name, json::read_string),
                                              json::optional("color", &R::color, json::read_string),
                                              json::optional("code", &R::code, json::read_string),
                                              optional_id_field("departmentId", &R::department_id),
                                          });
  return table;
}

const json::RecordTable<domain::TeacherMemento>& teacher_record() {
  using R = domain::TeacherMemento;
  // The two on-call fields are defaulted, so a teacher stored without them reads with a count of 0
  // and an empty map. The map names its writer next to its reader, while the plain text and number
  // fields pass only a reader.
  static const json::RecordTable<R> table(
      "TeacherMemento",
      {
          id_field("id", &R::id),
          json::required("idCard", &R::id_card, json::read_string),
          json::required("fullName", &R::full_name, json::read_string),
          optional_id_field("departmentId", &R::department_id),
          json::defaulted("weeklyOnCall", &R::weekly_on_call, json::read_i32, 0),
          json::defaulted("onCallByTurn", &R::on_call_by_turn, domain::read_id_count_map, {},
                          domain::write_id_count_map),
      });
  return table;
}

const json::RecordTable<domain::TeacherSlotAvoidanceMemento>& teacher_slot_avoidance_record() {
  using R = domain::TeacherSlotAvoidanceMemento;
  // No field has a default, so a record lacking either id or the level fails to read. The level
  // goes through the table of fixed names, which serves both directions.
  static const json::RecordTable<R> table(
      "TeacherSlotAvoidanceMemento",
      {
          id_field("teacherId", &R::teacher_id),
          id_field("timeSlotId", &R::time_slot_id),
          required_record_field("level", &R::level, domain::avoidance_level_names()),
      });
  return table;
}

}  // namespace tessaryn::persistence
