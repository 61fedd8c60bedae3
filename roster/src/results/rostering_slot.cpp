#include "roster/src/results/rostering_slot.hpp"

#include "json/src/value_readers.hpp"
#include "roster/src/values/stored_values.hpp"

namespace tessaryn::roster {

const json::RecordTable<RosteringSlot>& RosteringSlot::table() {
  using json::defaulted;
  using json::optional;
  using json::required;
  using S = RosteringSlot;
  static const json::RecordTable<S> table(
      "RosteringSlot",
      {
          required("dayOfWeek", &S::day_of_week, day_of_week_names(), write_day_of_week),
          required("start", &S::start, read_time_of_day, write_time_of_day),
          required("end", &S::end, read_time_of_day, write_time_of_day),
          defaulted("onCallTeachersRequired", &S::on_call_teachers_required, json::read_i32, 0),
          defaulted("kind", &S::kind, slot_kind_names(), domain::SlotKind::Class, write_slot_kind),
          optional("turnId", &S::turn_id, read_entity_id, write_entity_id),
      });
  return table;
}

void RosteringSlot::write_json(json::Writer& writer, const RosteringSlot& slot) {
  table().write(writer, slot);
}

json::Result<RosteringSlot> RosteringSlot::from_content(const json::Value& value,
                                                        const json::Context& context) {
  return table().read(value, context);
}

}  // namespace tessaryn::roster
