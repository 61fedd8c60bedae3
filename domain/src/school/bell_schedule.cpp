/*
 * Holds the edits of the weekly slots and the checks that keep a day's slots apart. Both ways of
 * adding validate the values first and look for overlaps second, and they touch the stored map
 * only once nothing can be refused. They differ on a full day: the single add reports an error,
 * while the add to several days skips it. The turn edits at the end change slots in place and
 * cannot fail.
 */
#include "domain/src/school/bell_schedule.hpp"

#include <algorithm>
#include <utility>

#include "domain/src/school/collection_views.hpp"

namespace tessaryn::domain {
namespace {

using enum DomainError::Kind;

// Intervals are half-open: next to a slot of 9:00 to 10:00, one of 10:00 to 11:00 is free because
// 10:00 is not after 10:00, while 9:30 to 10:30 overlaps.
bool overlaps_day(const std::map<EntityId, TimeSlot>& slots, DayOfWeek day, TimeOfDay start,
                  TimeOfDay end) {
  return std::ranges::any_of(slots, [&](const auto& entry) {
    const TimeSlot& slot = entry.second;
    return slot.day_of_week == day && slot.start_time < end && slot.end_time > start;
  });
}

}  // namespace

// The times are judged before the count, so input wrong in both reports the range. Equal times are
// refused, and so is a slot running past midnight, such as 22:00 to 1:00.
DomainResult check_slot_values(TimeOfDay start, TimeOfDay end,
                               std::int32_t on_call_teachers_required) {
  // A stored school keeps only hours and minutes, so a slot with seconds could not come back
  // the same from a snapshot.
  if (!(start < end) || !start.is_whole_minute() || !end.is_whole_minute()) {
    return domain_error(InvalidTimeSlotRange);
  }
  if (on_call_teachers_required < 0) return domain_error(InvalidOnCallCount);
  return {};
}

// The pointers lead into the map itself and last only as long as its entries do.
std::vector<const TimeSlot*> BellSchedule::time_slots() const {
  return values_in_key_order(slots_by_id);
}

const TimeSlot* BellSchedule::find(const EntityId& id) const { return find_in(slots_by_id, id); }

DomainResult BellSchedule::add_slot(const EntityId& id, DayOfWeek day, TimeOfDay start,
                                    TimeOfDay end, std::int32_t on_call_teachers_required,
                                    SlotKind kind) {
  if (auto checked = check_slot_values(start, end, on_call_teachers_required); !checked) {
    return checked;
  }
  // The new times are compared with every stored slot, including one that has the same id.
  if (overlaps_day(slots_by_id, day, start, end)) return domain_error(OverlappingTimeSlot);
  slots_by_id[id] = TimeSlot{id, day, start, end, on_call_teachers_required, kind, std::nullopt};
  return {};
}

DomainResult BellSchedule::add_slots_to_days(const std::vector<DayOfWeek>& days, TimeOfDay start,
                                             TimeOfDay end, std::int32_t on_call_teachers_required,
                                             SlotKind kind, const IdSupplier& next_id) {
  if (auto checked = check_slot_values(start, end, on_call_teachers_required); !checked) {
    return checked;
  }
  // Built aside so that a supplier running out leaves the schedule as it was.
  std::map<EntityId, TimeSlot> slots = slots_by_id;
  // The days are worked out from the stored slots before any id is drawn, so skipped days use up
  // no ids.
  for (const DayOfWeek day : days_with_room(days, start, end)) {
    const std::optional<EntityId> id = next_id();
    if (!id) return domain_error(TimeSlotNotFound);
    slots[*id] = TimeSlot{*id, day, start, end, on_call_teachers_required, kind, std::nullopt};
  }
  // This swaps in a whole new map, so slot pointers obtained earlier no longer hold after a
  // successful call, even if no day had room.
  slots_by_id = std::move(slots);
  return {};
}

std::vector<DayOfWeek> BellSchedule::days_with_room(const std::vector<DayOfWeek>& days,
                                                    TimeOfDay start, TimeOfDay end) const {
  // A day listed twice has no room the second time: its first slot overlaps the same times.
  std::vector<DayOfWeek> with_room;
  // With Monday free and Tuesday taken, the list Monday, Tuesday, Monday gives just Monday.
  for (const DayOfWeek day : days) {
    if (overlaps_day(slots_by_id, day, start, end)) continue;
    if (std::ranges::find(with_room, day) != with_room.end()) continue;
    with_room.push_back(day);
  }
  return with_room;
}

DomainResult BellSchedule::set_on_call_teachers_required(const EntityId& id, std::int32_t count) {
  // Checked before the lookup, so a negative count for an unknown id reports the count.
  if (count < 0) return domain_error(InvalidOnCallCount);
  TimeSlot* slot = find_in(slots_by_id, id);
  if (slot == nullptr) return domain_error(TimeSlotNotFound);
  slot->on_call_teachers_required = count;
  return {};
}

void BellSchedule::clear_turn(const EntityId& turn_id) {
  for (auto& [id, slot] : slots_by_id) {
    // A slot without a turn never matches, so it keeps its on-call count.
    if (slot.turn_id == turn_id) {
      slot.turn_id.reset();
      slot.on_call_teachers_required = 0;
    }
  }
}

void BellSchedule::set_turn_of_all_slots(const EntityId& turn_id) {
  for (auto& [id, slot] : slots_by_id) slot.turn_id = turn_id;
}

}  // namespace tessaryn::domain
