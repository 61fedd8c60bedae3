#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "application/src/service/service_error.hpp"
#include "application/src/view/school_view.hpp"
#include "domain/src/school/school.hpp"
#include "domain/src/values/entity_id.hpp"

namespace tessaryn::application {

// The base name when no room has it, else the base, a blank and the first number from 2 that
// gives a free name. Names compare with the ASCII letters folded, as the school compares room
// names, so the name proposed is one the school accepts.
std::string unique_room_name(const std::vector<RoomView>& rooms, std::string_view base);

// The first time slot, in id order, on the day (Monday 0 to Sunday 6) whose start written
// "HH:MM" is exactly `start`; else "the repaired slot no longer exists".
ServiceResult<domain::EntityId> find_repaired_slot(const domain::School& school, std::uint8_t day,
                                                   std::string_view start);

}  // namespace tessaryn::application
