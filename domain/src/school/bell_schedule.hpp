#pragma once

#include <map>
#include <vector>

#include "domain/src/school/time_slot.hpp"
#include "domain/src/values/entity_id.hpp"

namespace tessaryn::domain {

// The week's time slots, keyed by id.
struct BellSchedule {
  std::map<EntityId, TimeSlot> slots_by_id;

  // Every slot in id order (not by day or time).
  std::vector<const TimeSlot*> time_slots() const;
  const TimeSlot* find(const EntityId& id) const;

  friend bool operator==(const BellSchedule&, const BellSchedule&) = default;
};

}  // namespace tessaryn::domain
