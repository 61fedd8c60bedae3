#include <string>
#include <vector>

#include "application/src/service/argument_checks.hpp"
#include "application/src/service/recorded_change.hpp"
#include "application/src/service/school_service.hpp"

namespace tessaryn::application {

using domain::EntityId;
using domain::School;

namespace {

struct SlotTimes {
  domain::TimeOfDay start;
  domain::TimeOfDay end;
};

ServiceResult<SlotTimes> parse_slot_times(const std::string& start, const std::string& end) {
  ServiceResult<domain::TimeOfDay> start_time = parse_time_argument(start, "start_time");
  if (!start_time) return std::unexpected(start_time.error());
  ServiceResult<domain::TimeOfDay> end_time = parse_time_argument(end, "end_time");
  if (!end_time) return std::unexpected(end_time.error());
  return SlotTimes{*start_time, *end_time};
}

// Draws new ids from `draw` and keeps each one drawn, in order, for the event.
domain::IdSupplier recording_ids(const std::function<EntityId()>& draw,
                                 std::vector<EntityId>& drawn) {
  return [&draw, &drawn]() -> std::optional<EntityId> {
    drawn.push_back(draw());
    return drawn.back();
  };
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
  const EntityId id = environment_.new_id();
  return change_school(school, [&](School& s) {
    return recorded(s.add_time_slot_to_schedule(id, day, times->start, times->end,
                                                on_call_teachers_required, kind),
                    domain::TimeSlotAdded{.time_slot_id = id,
                                          .day_of_week = day,
                                          .start_time = times->start,
                                          .end_time = times->end,
                                          .on_call_teachers_required = on_call_teachers_required,
                                          .kind = kind});
  });
}

ServiceResult<SchoolView> SchoolService::add_time_slot_to_days(
    const EntityId& school, const std::vector<domain::DayOfWeek>& days,
    const std::string& start_time, const std::string& end_time,
    std::int32_t on_call_teachers_required, domain::SlotKind kind) const {
  ServiceResult<SlotTimes> times = parse_slot_times(start_time, end_time);
  if (!times) return std::unexpected(times.error());
  return change_school(school, [&](School& s) {
    std::vector<EntityId> generated;
    const domain::DomainResult added =
        s.add_time_slot_to_days(days, times->start, times->end, on_call_teachers_required, kind,
                                recording_ids(environment_.new_id, generated));
    return recorded(
        added, domain::TimeSlotsAddedToDays{.days = days,
                                            .start_time = times->start,
                                            .end_time = times->end,
                                            .on_call_teachers_required = on_call_teachers_required,
                                            .kind = kind,
                                            .generated_ids = generated});
  });
}

ServiceResult<SchoolView> SchoolService::copy_day_time_slots(
    const EntityId& school, domain::DayOfWeek from_day,
    const std::vector<domain::DayOfWeek>& to_days) const {
  return change_school(school, [&](School& s) {
    std::vector<EntityId> generated;
    const domain::DomainResult copied =
        s.copy_day_time_slots(from_day, to_days, recording_ids(environment_.new_id, generated));
    return recorded(copied,
                    domain::DayTimeSlotsCopied{
                        .from_day = from_day, .to_days = to_days, .generated_ids = generated});
  });
}

ServiceResult<SchoolView> SchoolService::remove_time_slot(const EntityId& school,
                                                          const EntityId& time_slot) const {
  return change_school(school, [&](School& s) {
    return recorded(s.remove_time_slot(time_slot),
                    domain::TimeSlotRemoved{.time_slot_id = time_slot});
  });
}

ServiceResult<SchoolView> SchoolService::set_time_slot_turn(
    const EntityId& school, const EntityId& time_slot, const std::optional<EntityId>& turn) const {
  return change_school(school, [&](School& s) {
    return recorded(s.set_time_slot_turn(time_slot, turn),
                    domain::TimeSlotTurnSet{.time_slot_id = time_slot, .turn_id = turn});
  });
}

ServiceResult<SchoolView> SchoolService::set_time_slots_turn(
    const EntityId& school, const std::vector<EntityId>& time_slots,
    const std::optional<EntityId>& turn) const {
  return change_school(school, [&](School& s) {
    return recorded(s.set_time_slots_turn(time_slots, turn),
                    domain::TimeSlotsTurnSet{.time_slot_ids = time_slots, .turn_id = turn});
  });
}

ServiceResult<SchoolView> SchoolService::set_time_slot_on_call_teachers_required(
    const EntityId& school, const EntityId& time_slot,
    std::int32_t on_call_teachers_required) const {
  return change_school(school, [&](School& s) {
    return recorded(
        s.set_time_slot_on_call_teachers_required(time_slot, on_call_teachers_required),
        domain::TimeSlotOnCallTeachersRequiredSet{
            .time_slot_id = time_slot, .on_call_teachers_required = on_call_teachers_required});
  });
}

}  // namespace tessaryn::application
