#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "domain/src/school/id_supplier.hpp"
#include "domain/src/school/time_slot.hpp"
#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/domain_error.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/slot_kind.hpp"
#include "domain/src/values/time_of_day.hpp"

namespace tessaryn::domain {

// The week's time slots, keyed by id. Slots of one day never overlap (half-open intervals),
// and every slot added here starts before it ends, on whole minutes.
struct BellSchedule {
  std::map<EntityId, TimeSlot> slots_by_id;

  // Every slot in id order (not by day or time).
  std::vector<const TimeSlot*> time_slots() const;
  const TimeSlot* find(const EntityId& id) const;

  // Adds one slot without a turn; a slot with the same id is replaced wholesale.
  DomainResult add_slot(const EntityId& id, DayOfWeek day, TimeOfDay start, TimeOfDay end,
                        std::int32_t on_call_teachers_required, SlotKind kind);
  // Adds the slot to each listed day that has room for it, drawing one id per day that gets
  // it. Refused, with nothing added, when the supplier runs out.
  DomainResult add_slots_to_days(const std::vector<DayOfWeek>& days, TimeOfDay start, TimeOfDay end,
                                 std::int32_t on_call_teachers_required, SlotKind kind,
                                 const IdSupplier& next_id);
  // The listed days that have room for a slot of these times, each once, in list order.
  std::vector<DayOfWeek> days_with_room(const std::vector<DayOfWeek>& days, TimeOfDay start,
                                        TimeOfDay end) const;
  DomainResult set_on_call_teachers_required(const EntityId& id, std::int32_t count);
  // Every slot of the turn loses it, and with it its on-call count.
  void clear_turn(const EntityId& turn_id);
  // Every slot gets the turn; on-call counts stay.
  void set_turn_of_all_slots(const EntityId& turn_id);

  friend bool operator==(const BellSchedule&, const BellSchedule&) = default;
};

// The checks of a new slot's times and count, in their order.
DomainResult check_slot_values(TimeOfDay start, TimeOfDay end,
                               std::int32_t on_call_teachers_required);

}  // namespace tessaryn::domain
