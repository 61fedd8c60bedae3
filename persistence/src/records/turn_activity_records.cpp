/*
 * Builds the tables for turns and complementary activities, each made once on first use and then
 * shared by reference. Only the id and name must be present; the other fields fall back to a
 * default or to none, so shorter records still read.
 */
#include "persistence/src/records/turn_activity_records.hpp"

#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "json/src/value_readers.hpp"
#include "persistence/src/records/record_fields.hpp"

namespace tessaryn::persistence {

const json::RecordTable<domain::TurnMemento>& turn_record() {
  using R = domain::TurnMemento;
  // Two turns stored without a position both read as 0, so the position alone does not tell turns
  // apart.
  static const json::RecordTable<R> table(
      "TurnMemento", {
                         id_field("id", &R::id),
                         json::required("name", &R::name, json::read_string),
                         json::defaulted("position", &R::position, json::read_i32, 0),
                     });
  return table;
}

const json::RecordTable<domain::ComplementaryActivityMemento>& complementary_activity_record() {
  using R = domain::ComplementaryActivityMemento;
  // Code comes before colour here, the reverse of the subject table, so the two lists cannot share
  // one order without changing stored text.
  static const json::RecordTable<R> table(
      "ComplementaryActivityMemento",
      {
          id_field("id", &R::id),
          json::required("name", &R::name, json::read_string),
          json::optional("code", &R::code, json::read_string),
          json::optional("color", &R::color, json::read_string),
          json::defaulted("weeklyHours", &R::weekly_hours, json::read_i32, 0),
          json::defaulted("allTeachers", &R::all_teachers, json::read_bool, false),
          id_list_field("teacherIds", &R::teacher_ids),
          json::defaulted("together", &R::together, json::read_bool, false),
          json::defaulted("countsAsTeachingLoad", &R::counts_as_teaching_load, json::read_bool,
                          false),
      });
  return table;
}

}  // namespace tessaryn::persistence
