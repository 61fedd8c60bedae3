/*
 * Edits the time slots of schedule_ and whatever depends on them: turns, teacher avoidances, class
 * group blocks and roster pins. Plain additions are passed on to the schedule, while removal and
 * blocking also call prune_roster_pins, since either can invalidate a pin. For operations that
 * create several slots, a companion method computes a number of ids from the same arguments
 * without changing anything. Where a list of slots is edited, all ids are checked before the first
 * write.
 */
#include <algorithm>
#include <cstddef>
#include <vector>

#include "domain/src/school/collection_views.hpp"
#include "domain/src/school/day_slots.hpp"
#include "domain/src/school/school.hpp"

namespace tessaryn::domain {

using enum DomainError::Kind;

DomainResult School::add_time_slot_to_schedule(const EntityId& id, DayOfWeek day, TimeOfDay start,
                                               TimeOfDay end,
                                               std::int32_t on_call_teachers_required,
                                               SlotKind kind) {
  return schedule_.add_slot(id, day, start, end, on_call_teachers_required, kind);
}

DomainResult School::add_time_slot_to_days(const std::vector<DayOfWeek>& days, TimeOfDay start,
                                           TimeOfDay end, std::int32_t on_call_teachers_required,
                                           SlotKind kind, const IdSupplier& next_id) {
  return schedule_.add_slots_to_days(days, start, end, on_call_teachers_required, kind, next_id);
}

// Values that fail the slot check give 0, as no slot could be created from them. Otherwise the
// count is the number of given days that the schedule reports as having room.
std::size_t School::time_slot_to_days_id_count(const std::vector<DayOfWeek>& days, TimeOfDay start,
                                               TimeOfDay end,
                                               std::int32_t on_call_teachers_required) const {
  if (!check_slot_values(start, end, on_call_teachers_required)) return 0;
  return schedule_.days_with_room(days, start, end).size();
}

// One id per source slot for each target day. A source with 6 slots and targets made of the source
// and two other days gives 2 x 6 = 12, as the source itself is not counted. A day listed twice
// counts twice, just as copy_day_time_slots visits it twice.
std::size_t School::day_time_slots_copy_id_count(DayOfWeek source_day,
                                                 const std::vector<DayOfWeek>& target_days) const {
  const auto copied_days = static_cast<std::size_t>(
      std::ranges::count_if(target_days, [&](DayOfWeek day) { return day != source_day; }));
  return copied_days * day_slot_specs(source_day, schedule_.time_slots()).size();
}

// Replaces the slots of the target days with copies of the source day's. The count and the loop
// below must skip the same days, because the ids are handed out by position.
DomainResult School::copy_day_time_slots(DayOfWeek source_day,
                                         const std::vector<DayOfWeek>& target_days,
                                         const IdSupplier& next_id) {
  // Start and end times, on-call numbers and kinds are read once, before any slot is removed or
  // added.
  const std::vector<DaySlotSpec> specs = day_slot_specs(source_day, schedule_.time_slots());
  const std::size_t id_count = day_time_slots_copy_id_count(source_day, target_days);
  // Every id is drawn first, so that a supplier running out changes nothing.
  std::vector<EntityId> ids;
  ids.reserve(id_count);
  for (std::size_t i = 0; i < id_count; ++i) {
    const std::optional<EntityId> id = next_id();
    if (!id) return domain_error(TimeSlotNotFound);
    ids.push_back(*id);
  }
  auto next = ids.begin();
  for (const DayOfWeek day : target_days) {
    // Without this skip the source day would lose its own slots, along with the avoidances, blocks
    // and pins attached to them.
    if (day == source_day) continue;
    for (const EntityId& old_slot : day_slot_ids(day, schedule_.time_slots())) {
      // Goes through remove_time_slot rather than the schedule, so whatever referred to the old
      // slots is cleared too. The copies have new ids and inherit none of it.
      if (auto removed = remove_time_slot(old_slot); !removed) return removed;
    }
    for (const DaySlotSpec& spec : specs) {
      // Takes the next id and moves on, so no drawn id is used twice. The iterator stays in range
      // because ids holds exactly one entry for each pass through here.
      if (auto added = schedule_.add_slot(*next++, day, spec.start_time, spec.end_time,
                                          spec.on_call_teachers_required, spec.kind);
          !added) {
        return added;
      }
    }
  }
  return {};
}

// The slot must leave the schedule before the pins are pruned, since a pin is dropped when its
// slot can no longer be found. Avoidances and blocks have no such later check and are erased by
// hand.
DomainResult School::remove_time_slot(const EntityId& id) {
  if (schedule_.slots_by_id.erase(id) == 0) return domain_error(TimeSlotNotFound);
  std::erase_if(teacher_slot_avoidances_,
                [&](const auto& entry) { return entry.first.second == id; });
  std::erase_if(class_group_slot_blocks_,
                [&](const ClassGroupSlotBlock& block) { return block.time_slot_id == id; });
  prune_roster_pins();
  return {};
}

DomainResult School::set_time_slot_on_call_teachers_required(const EntityId& id,
                                                             std::int32_t count) {
  return schedule_.set_on_call_teachers_required(id, count);
}

DomainResult School::set_time_slot_turn(const EntityId& id,
                                        const std::optional<EntityId>& turn_id) {
  return set_time_slots_turn({id}, turn_id);
}

DomainResult School::set_time_slots_turn(const std::vector<EntityId>& ids,
                                         const std::optional<EntityId>& turn_id) {
  // An empty turn_id detaches the slots from their turn. In that case the on-call requirement is
  // reset as well, while assigning a turn leaves it as it is.
  if (turn_id && !turns_.contains(*turn_id)) return domain_error(TurnNotFound);
  for (const EntityId& id : ids) {
    if (find_time_slot(id) == nullptr) return domain_error(TimeSlotNotFound);
  }
  for (const EntityId& id : ids) {
    TimeSlot& slot = schedule_.slots_by_id.at(id);
    slot.turn_id = turn_id;
    // A slot without a turn cannot host on-call duty.
    if (!turn_id) slot.on_call_teachers_required = 0;
  }
  return {};
}

DomainResult School::block_class_group_slot(const EntityId& class_group_id,
                                            const EntityId& time_slot_id) {
  // Handled as a list of one, which brings the same checks and the pruning of pins.
  return set_class_group_slot_blocks(class_group_id, {time_slot_id}, true);
}

DomainResult School::unblock_class_group_slot(const EntityId& class_group_id,
                                              const EntityId& time_slot_id) {
  if (!class_groups_.contains(class_group_id)) return domain_error(ClassGroupNotFound);
  if (find_time_slot(time_slot_id) == nullptr) return domain_error(TimeSlotNotFound);
  // Unblocking cannot invalidate a pin, so the pins are left as they are.
  class_group_slot_blocks_.erase({class_group_id, time_slot_id});
  return {};
}

// Blocks or unblocks many slots for one class group. An unknown class group or slot is reported
// before anything changes, and repeating a call has no further effect.
DomainResult School::set_class_group_slot_blocks(const EntityId& class_group_id,
                                                 const std::vector<EntityId>& time_slot_ids,
                                                 bool blocked) {
  if (!class_groups_.contains(class_group_id)) return domain_error(ClassGroupNotFound);
  for (const EntityId& slot_id : time_slot_ids) {
    if (find_time_slot(slot_id) == nullptr) return domain_error(TimeSlotNotFound);
  }
  for (const EntityId& slot_id : time_slot_ids) {
    if (blocked) {
      class_group_slot_blocks_.insert({class_group_id, slot_id});
    } else {
      class_group_slot_blocks_.erase({class_group_id, slot_id});
    }
  }
  // Pruned once, after the whole list is applied. Newly blocked slots lose this class group's
  // sessions and also the pins of elective blocks it takes part in, which affects the other
  // participants.
  prune_roster_pins();
  return {};
}

}  // namespace tessaryn::domain
