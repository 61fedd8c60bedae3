/*
 * Gives the roster tests fixed ids, times and slots made from small numbers, so the same arguments
 * give equal values wherever they are used. The named id helpers go through `test_id` and differ
 * only in their tag, and `slot` takes its times from `at`.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/time_of_day.hpp"
#include "roster/src/results/roster_solution.hpp"

namespace tessaryn::roster::testing {

// Ids that read as their role: the tag in the first byte, the number in the last two.
inline domain::EntityId test_id(std::uint8_t tag, std::uint16_t number) {
  // Zeroed, so the bytes not set below are equal in each id.
  domain::EntityId::Bytes bytes{};
  bytes[0] = tag;
  // High byte first: number 258 is stored as 1 and then 2.
  bytes[14] = static_cast<std::uint8_t>(number >> 8);
  bytes[15] = static_cast<std::uint8_t>(number & 0xFF);
  return domain::EntityId(bytes);
}
// The tags must stay distinct, or `subject(1)` and `teacher(1)` would be the same id.
inline domain::EntityId subject(std::uint16_t n) { return test_id(0x10, n); }
inline domain::EntityId teacher(std::uint16_t n) { return test_id(0x20, n); }
inline domain::EntityId class_group(std::uint16_t n) { return test_id(0x30, n); }
inline domain::EntityId time_slot(std::uint16_t n) { return test_id(0x40, n); }
inline domain::EntityId block(std::uint16_t n) { return test_id(0x50, n); }
inline domain::EntityId room(std::uint16_t n) { return test_id(0x60, n); }
inline domain::EntityId activity(std::uint16_t n) { return test_id(0x70, n); }
inline domain::EntityId turn(std::uint16_t n) { return test_id(0x80, n); }

inline domain::TimeOfDay at(std::uint32_t hour, std::uint32_t minute = 0, std::uint32_t second = 0,
                            std::uint32_t nanosecond = 0) {
  // The result is dereferenced without a check, so callers must pass a real time of day, with
  // hours from 0 to 23.
  return *domain::TimeOfDay::from_hms(hour, minute, second, nanosecond);
}

// The smallest valid metadata object of a roster file.
inline const std::string kMetadataText =
    R"({"status":"Optimal","objectiveValue":1,"bestObjectiveBound":1,"elapsedSecs":12})";

// A slot of 50 minutes.
inline RosteringSlot slot(domain::DayOfWeek day, std::uint32_t hour,
                          std::int32_t on_call_required = 0,
                          std::optional<domain::EntityId> turn_id = std::nullopt) {
  return RosteringSlot{.day_of_week = day,
                       .start = at(hour),
                       .end = at(hour, 50),
                       .on_call_teachers_required = on_call_required,
                       .kind = domain::SlotKind::Class,
                       .turn_id = turn_id};
}

}  // namespace tessaryn::roster::testing
