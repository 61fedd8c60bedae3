/*
 * Describes how a bell schedule and its time slots map to JSON records. Each table ties JSON field
 * names to memento members and to the functions or name lists that convert them, and the
 * schedule's table nests the slot's table for its list.
 */
#include "persistence/src/records/bell_schedule_records.hpp"

#include "domain/src/stored/stored_choices.hpp"
#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "json/src/value_readers.hpp"
#include "persistence/src/records/record_fields.hpp"

namespace tessaryn::persistence {

const json::RecordTable<domain::TimeSlotMemento>& time_slot_record() {
  using R = domain::TimeSlotMemento;
  // Built on the first call and kept until the program ends, so callers may hold the reference;
  // C++ makes this initialisation thread-safe.
  static const json::RecordTable<R> table(
      "TimeSlotMemento",
      {
          id_field("id", &R::id),
          required_record_field("dayOfWeek", &R::day_of_week, domain::day_of_week_names()),
          json::required("startTime", &R::start_time, domain::read_hh_mm_time,
                         domain::write_hh_mm_time),
          json::required("endTime", &R::end_time, domain::read_hh_mm_time,
                         domain::write_hh_mm_time),
          json::defaulted("onCallTeachersRequired", &R::on_call_teachers_required, json::read_i32,
                          0),
          defaulted_record_field("kind", &R::kind, domain::slot_kind_names(),
                                 domain::SlotKind::Class),
          optional_id_field("turnId", &R::turn_id),
      });
  return table;
}

const json::RecordTable<domain::BellScheduleMemento>& bell_schedule_record() {
  using R = domain::BellScheduleMemento;
  // The call to time_slot_record() completes that table first, so at exit it is destroyed after
  // this one.
  static const json::RecordTable<R> table(
      "BellScheduleMemento",
      {defaulted_list_field("timeSlots", &R::time_slots, time_slot_record())});
  return table;
}

}  // namespace tessaryn::persistence
