/*
 * Answers two lookups that applying a repair needs: a room name still free among the given rooms,
 * and the id of the slot a repair names by day and start. Both only read what they are passed.
 */
#include "application/src/service/repair_lookups.hpp"

#include <algorithm>
#include <string>

#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/time_of_day.hpp"
#include "domain/src/values/unicode_text.hpp"

namespace tessaryn::application {

std::string unique_room_name(const std::vector<RoomView>& rooms, std::string_view base) {
  const auto taken = [&](std::string_view name) {
    return std::ranges::any_of(rooms, [&](const RoomView& room) {
      return domain::equal_ignoring_ascii_case(room.name, name);
    });
  };
  if (!taken(base)) return std::string(base);
  // The rooms are finitely many, so some number is free and the loop ends: with "Lab" and "lab 2"
  // taken, the base "Lab" gives "Lab 3".
  for (std::uint64_t n = 2;; ++n) {
    std::string candidate = std::string(base) + " " + std::to_string(n);
    if (!taken(candidate)) return candidate;
  }
}

ServiceResult<domain::EntityId> find_repaired_slot(const domain::School& school, std::uint8_t day,
                                                   std::string_view start) {
  // A day past the end of the table must not index it; it ends in the same error as a slot not
  // found.
  if (day < domain::kAllDaysOfWeek.size()) {
    const domain::DayOfWeek day_of_week = domain::kAllDaysOfWeek[day];
    for (const domain::TimeSlot* slot : school.schedule().time_slots()) {
      if (slot->day_of_week == day_of_week && domain::format_hh_mm(slot->start_time) == start) {
        return slot->id;
      }
    }
  }
  return std::unexpected(ServiceError::invalid_argument("the repaired slot no longer exists"));
}

}  // namespace tessaryn::application
