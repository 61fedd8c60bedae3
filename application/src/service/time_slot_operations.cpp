/*
 * Turns requests about time slots into domain events for change_school. Clock times arrive as text
 * and are parsed before anything else, so a bad time ends the call early. Most requests hand over
 * a finished event; the two that create slots in bulk pass a function instead, because the number
 * of ids they need depends on the school, which that function receives. The ids are drawn inside
 * it and stored in the event.
 */
#include <string>
#include <vector>

#include "application/src/service/argument_checks.hpp"
#include "application/src/service/school_service.hpp"

namespace tessaryn::application {

using domain::EntityId;
using domain::School;
using domain::SchoolEvent;

namespace {

// Both ends of a slot after parsing; it exists so that parse_slot_times can return them as one
// result.
struct SlotTimes {
  domain::TimeOfDay start;
  domain::TimeOfDay end;
};

// Parses the start first, so when both texts are bad the caller hears about the start alone. The
// names passed along tell the parser which argument it is looking at. The two times are not
// compared with each other here.
ServiceResult<SlotTimes> parse_slot_times(const std::string& start, const std::string& end) {
  ServiceResult<domain::TimeOfDay> start_time = parse_time_argument(start, "start_time");
  if (!start_time) return std::unexpected(start_time.error());
  ServiceResult<domain::TimeOfDay> end_time = parse_time_argument(end, "end_time");
  if (!end_time) return std::unexpected(end_time.error());
  return SlotTimes{*start_time, *end_time};
}

// `count` new ids, in the order drawn.
std::vector<EntityId> draw_ids(const std::function<EntityId()>& draw, std::size_t count) {
  std::vector<EntityId> ids;
  // The final size is known, so one allocation is enough.
  ids.reserve(count);
  for (std::size_t i = 0; i < count; ++i) ids.push_back(draw());
  return ids;
}

}  // namespace

ServiceResult<SchoolView> SchoolService::add_time_slot(const EntityId& school,
                                                       domain::DayOfWeek day,
                                                       const std::string& start_time,
                                                       const std::string& end_time,
                                                       std::int32_t on_call_teachers_required,
                                                       domain::SlotKind kind) const {
  ServiceResult<SlotTimes> times = parse_slot_times(start_time, end_time);
  if (!times) return std::unexpected(times.error());
  // One slot needs exactly one id, so it can be drawn without looking at the school.
  const EntityId id = environment_.new_id();
  return change_school(school, SchoolEvent{domain::TimeSlotAdded{
                                   .time_slot_id = id,
                                   .day_of_week = day,
                                   .start_time = times->start,
                                   .end_time = times->end,
                                   .on_call_teachers_required = on_call_teachers_required,
                                   .kind = kind}});
}

ServiceResult<SchoolView> SchoolService::add_time_slot_to_days(
    const EntityId& school, const std::vector<domain::DayOfWeek>& days,
    const std::string& start_time, const std::string& end_time,
    std::int32_t on_call_teachers_required, domain::SlotKind kind) const {
  ServiceResult<SlotTimes> times = parse_slot_times(start_time, end_time);
  if (!times) return std::unexpected(times.error());
  // The school says how many ids these days and times call for, so the event can be built only
  // once it is at hand. The lambda captures the parsed times and the arguments by reference and
  // must therefore run before this method returns.
  return change_school(school, [&](const School& s) {
    return SchoolEvent{domain::TimeSlotsAddedToDays{
        .days = days,
        .start_time = times->start,
        .end_time = times->end,
        .on_call_teachers_required = on_call_teachers_required,
        .kind = kind,
        .generated_ids = draw_ids(environment_.new_id,
                                  s.time_slot_to_days_id_count(days, times->start, times->end,
                                                               on_call_teachers_required))}};
  });
}

// The caller names days only; the slots to copy are found from the school, and
// day_time_slots_copy_id_count gives the number of ids to draw. It must be asked with the same
// days that go into the event, or ids and copies would not match.
ServiceResult<SchoolView> SchoolService::copy_day_time_slots(
    const EntityId& school, domain::DayOfWeek from_day,
    const std::vector<domain::DayOfWeek>& to_days) const {
  return change_school(school, [&](const School& s) {
    return SchoolEvent{domain::DayTimeSlotsCopied{
        .from_day = from_day,
        .to_days = to_days,
        .generated_ids =
            draw_ids(environment_.new_id, s.day_time_slots_copy_id_count(from_day, to_days))}};
  });
}

ServiceResult<SchoolView> SchoolService::remove_time_slot(const EntityId& school,
                                                          const EntityId& time_slot) const {
  return change_school(school, SchoolEvent{domain::TimeSlotRemoved{.time_slot_id = time_slot}});
}

// An empty turn is a valid argument and is forwarded as an empty turn_id.
ServiceResult<SchoolView> SchoolService::set_time_slot_turn(
    const EntityId& school, const EntityId& time_slot, const std::optional<EntityId>& turn) const {
  return change_school(
      school, SchoolEvent{domain::TimeSlotTurnSet{.time_slot_id = time_slot, .turn_id = turn}});
}

// The list version of set_time_slot_turn: one event and one turn for all the slots given.
ServiceResult<SchoolView> SchoolService::set_time_slots_turn(
    const EntityId& school, const std::vector<EntityId>& time_slots,
    const std::optional<EntityId>& turn) const {
  return change_school(
      school, SchoolEvent{domain::TimeSlotsTurnSet{.time_slot_ids = time_slots, .turn_id = turn}});
}

// Replaces the number alone; day, times and kind of the slot are not in the event.
ServiceResult<SchoolView> SchoolService::set_time_slot_on_call_teachers_required(
    const EntityId& school, const EntityId& time_slot,
    std::int32_t on_call_teachers_required) const {
  return change_school(school, SchoolEvent{domain::TimeSlotOnCallTeachersRequiredSet{
                                   .time_slot_id = time_slot,
                                   .on_call_teachers_required = on_call_teachers_required}});
}

}  // namespace tessaryn::application
