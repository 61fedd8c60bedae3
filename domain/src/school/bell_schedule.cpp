#include "domain/src/school/bell_schedule.hpp"

#include "domain/src/school/collection_views.hpp"

namespace tessaryn::domain {

std::vector<const TimeSlot*> BellSchedule::time_slots() const {
  return values_in_key_order(slots_by_id);
}

const TimeSlot* BellSchedule::find(const EntityId& id) const { return find_in(slots_by_id, id); }

}  // namespace tessaryn::domain
