/*
 * Defines the JSON form of a roster slot once, as a table that pairs keys with members, readers
 * and writers. Writing and reading both go through table(), so the two directions cannot drift
 * apart in key names.
 */
#include "roster/src/results/rostering_slot.hpp"

#include "domain/src/stored/stored_choices.hpp"
#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "json/src/value_readers.hpp"

namespace tessaryn::roster {

const json::RecordTable<RosteringSlot>& RosteringSlot::table() {
  using json::defaulted;
  using json::optional;
  using json::required;
  using S = RosteringSlot;
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. A slot without onCallTeachersRequired, kind or turnId still reads, as 0, Class and no
  // turn, which match the member initialisers; an empty turnId is written as null.
  static const json::RecordTable<S> table(
      "RosteringSlot",
      {
          required("dayOfWeek", &S::day_of_week, domain::day_of_week_names(),
                   domain::write_day_of_week),
          required("start", &S::start, domain::read_fractional_time, domain::write_fractional_time),
          required("end", &S::end, domain::read_fractional_time, domain::write_fractional_time),
          defaulted("onCallTeachersRequired", &S::on_call_teachers_required, json::read_i32, 0),
          defaulted("kind", &S::kind, domain::slot_kind_names(), domain::SlotKind::Class,
                    domain::write_slot_kind),
          optional("turnId", &S::turn_id, domain::read_entity_id, domain::write_entity_id),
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
