#include "persistence/src/records/bell_schedule_records.hpp"

#include "persistence/src/records/fixed_choices.hpp"
#include "persistence/src/records/record_fields.hpp"
#include "persistence/src/records/stored_values.hpp"

namespace tessaryn::persistence {

const json::RecordTable<domain::TimeSlotMemento>& time_slot_record() {
  using R = domain::TimeSlotMemento;
  static const json::RecordTable<R> table(
      "TimeSlotMemento",
      {
          id_field("id", &R::id),
          required_record_field("dayOfWeek", &R::day_of_week, day_of_week_names()),
          json::required("startTime", &R::start_time, read_json_time_of_day,
                         write_json_time_of_day),
          json::required("endTime", &R::end_time, read_json_time_of_day, write_json_time_of_day),
          json::defaulted("onCallTeachersRequired", &R::on_call_teachers_required, read_json_i32,
                          0),
          defaulted_record_field("kind", &R::kind, slot_kind_names(), domain::SlotKind::Class),
          optional_id_field("turnId", &R::turn_id),
      });
  return table;
}

const json::RecordTable<domain::BellScheduleMemento>& bell_schedule_record() {
  using R = domain::BellScheduleMemento;
  static const json::RecordTable<R> table(
      "BellScheduleMemento",
      {defaulted_list_field("timeSlots", &R::time_slots, time_slot_record())});
  return table;
}

}  // namespace tessaryn::persistence
