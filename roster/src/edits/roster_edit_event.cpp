/*
 * Defines how edit events are stored as JSON. One tagged-union table lists the event kinds with
 * their members, and both writing and reading go through it. Reading starts in the event context,
 * which admits extra spellings of some values; slots copied from the bell schedule switch these
 * off again for their own content.
 */
#include "roster/src/edits/roster_edit_event.hpp"

#include "domain/src/stored/stored_choices.hpp"
#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "json/src/record_table.hpp"

namespace tessaryn::roster {
namespace {

// A slot copied from the bell schedule reads as the slot record does everywhere, without the
// extra forms of the event road.
json::Result<RosteringSlot> read_copied_slot(const json::Value& value,
                                             const json::Context& context) {
  // The context arrives as const, so a copy is changed. Only `event_forms` differs for the slot;
  // the other settings carry over, and the members read after the slot still see the caller's
  // context.
  json::Context plain = context;
  plain.event_forms = false;
  return RosteringSlot::from_content(value, plain);
}

}  // namespace

// The tag and member names are the stored format: renaming one makes records already written under
// the old name unreadable, and a required member added later is absent from them. A new event kind
// needs its own record here besides its place in the variant.
const json::TaggedUnion<RosterEditEvent>& RosterEditEvent::table() {
  using json::required;
  // Built on first use and then shared. Session keys are nested through their own table, so a
  // moved lesson is stored in the shape
  // {"type":"roomChanged","session":{"kind":"assignment",...},"roomId":...}. The assigning kinds
  // pair `read_copied_slot` with the ordinary slot writer, so a slot is written as it is elsewhere
  // and read back strictly. The unassigning kinds have no slot record, just "dayOfWeek" and
  // "start" at the top level.
  static const auto table =
      json::TaggedUnion<RosterEditEvent>("RosterEditEvent", "type")
          .record<RoomsSwapped>("roomsSwapped", "RoomsSwapped",
                                {
                                    required("a", &RoomsSwapped::a, RosterSessionKey::table()),
                                    required("b", &RoomsSwapped::b, RosterSessionKey::table()),
                                })
          .record<RoomChanged>(
              "roomChanged", "RoomChanged",
              {
                  required("session", &RoomChanged::session, RosterSessionKey::table()),
                  required("roomId", &RoomChanged::room_id, domain::read_entity_id,
                           domain::write_entity_id),
              })
          .record<OnCallAssigned>("onCallAssigned", "OnCallAssigned",
                                  {
                                      required("slot", &OnCallAssigned::slot, read_copied_slot,
                                               RosteringSlot::write_json),
                                      required("teacherId", &OnCallAssigned::teacher_id,
                                               domain::read_entity_id, domain::write_entity_id),
                                  })
          .record<OnCallUnassigned>(
              "onCallUnassigned", "OnCallUnassigned",
              {
                  required("dayOfWeek", &OnCallUnassigned::day_of_week, domain::day_of_week_names(),
                           domain::write_day_of_week),
                  required("start", &OnCallUnassigned::start, domain::read_fractional_time,
                           domain::write_fractional_time),
                  required("teacherId", &OnCallUnassigned::teacher_id, domain::read_entity_id,
                           domain::write_entity_id),
              })
          .record<ComplementaryAssigned>(
              "complementaryAssigned", "ComplementaryAssigned",
              {
                  required("slot", &ComplementaryAssigned::slot, read_copied_slot,
                           RosteringSlot::write_json),
                  required("teacherId", &ComplementaryAssigned::teacher_id, domain::read_entity_id,
                           domain::write_entity_id),
                  required("activityId", &ComplementaryAssigned::activity_id,
                           domain::read_entity_id, domain::write_entity_id),
              })
          .record<ComplementaryUnassigned>(
              "complementaryUnassigned", "ComplementaryUnassigned",
              {
                  required("dayOfWeek", &ComplementaryUnassigned::day_of_week,
                           domain::day_of_week_names(), domain::write_day_of_week),
                  required("start", &ComplementaryUnassigned::start, domain::read_fractional_time,
                           domain::write_fractional_time),
                  required("teacherId", &ComplementaryUnassigned::teacher_id,
                           domain::read_entity_id, domain::write_entity_id),
                  required("activityId", &ComplementaryUnassigned::activity_id,
                           domain::read_entity_id, domain::write_entity_id),
              });
  return table;
}

void RosterEditEvent::write_json(json::Writer& writer, const RosterEditEvent& event) {
  table().write(writer, event);
}

json::Result<RosterEditEvent> RosterEditEvent::read_json(const json::Value& value) {
  // This is where the event forms are switched on for all members, nested session keys included.
  // `read_copied_slot` depends on this and undoes it for slots only.
  return table().read(value, json::Context::event());
}

}  // namespace tessaryn::roster
