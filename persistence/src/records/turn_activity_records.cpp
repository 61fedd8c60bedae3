#include "persistence/src/records/turn_activity_records.hpp"

#include "persistence/src/records/record_fields.hpp"
#include "persistence/src/records/stored_values.hpp"

namespace tessaryn::persistence {

const json::RecordTable<domain::TurnMemento>& turn_record() {
  using R = domain::TurnMemento;
  static const json::RecordTable<R> table(
      "TurnMemento", {
                         id_field("id", &R::id),
                         json::required("name", &R::name, read_json_string),
                         json::defaulted("position", &R::position, read_json_i32, 0),
                     });
  return table;
}

const json::RecordTable<domain::ComplementaryActivityMemento>& complementary_activity_record() {
  using R = domain::ComplementaryActivityMemento;
  static const json::RecordTable<R> table(
      "ComplementaryActivityMemento",
      {
          id_field("id", &R::id),
          json::required("name", &R::name, read_json_string),
          json::optional("code", &R::code, read_json_string),
          json::optional("color", &R::color, read_json_string),
          json::defaulted("weeklyHours", &R::weekly_hours, read_json_i32, 0),
          json::defaulted("allTeachers", &R::all_teachers, read_json_bool, false),
          id_list_field("teacherIds", &R::teacher_ids),
          json::defaulted("together", &R::together, read_json_bool, false),
          json::defaulted("countsAsTeachingLoad", &R::counts_as_teaching_load, read_json_bool,
                          false),
      });
  return table;
}

}  // namespace tessaryn::persistence
