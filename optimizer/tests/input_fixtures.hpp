/*
 * Builds the parts of a small school for tests: slots, teachers, rooms, class groups, subjects and
 * objectives. The parts refer to each other through ids made from plain numbers, so a requirement
 * naming id(1) as its teacher matches teacher(1). Ids carry no kind, and subject 1 and teacher 1
 * have equal ids. Fields a builder does not take stay empty or at a fixed choice, and tests change
 * them on the returned value.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "optimizer/src/input/optimizer_input.hpp"

namespace tessaryn::optimizer::testing {

// Small ids: the number in the last two bytes, so ids order by number.
inline EntityId id(std::uint16_t number) {
  // The remaining bytes are zero and the high byte comes first, which keeps the order: 400 becomes
  // 1 and 144 in the last two bytes, as 400 = 256 + 144.
  EntityId::Bytes bytes{};
  bytes[14] = static_cast<std::uint8_t>(number >> 8);
  bytes[15] = static_cast<std::uint8_t>(number);
  return EntityId(bytes);
}

// The result is dereferenced unchecked, so callers must pass a valid time of day.
inline domain::TimeOfDay at(std::uint32_t hour, std::uint32_t minute = 0) {
  return *domain::TimeOfDay::from_hms(hour, minute);
}

// Lasts 50 minutes, so slots in consecutive hours, such as 8:00 to 8:50 and 9:00 to 9:50, do not
// overlap.
inline InputSlot class_slot(domain::DayOfWeek day, std::uint32_t hour, std::int32_t on_call = 0,
                            std::optional<EntityId> turn = std::nullopt) {
  return InputSlot{at(hour), at(hour, 50), on_call, domain::SlotKind::Class, turn, day};
}

// Lasts five minutes within one hour, so the minute may be at most 54.
inline InputSlot break_slot(domain::DayOfWeek day, std::uint32_t hour, std::uint32_t minute,
                            std::int32_t on_call = 0, std::optional<EntityId> turn = std::nullopt) {
  return InputSlot{
      at(hour, minute), at(hour, minute + 5), on_call, domain::SlotKind::Break, turn, day};
}

// Days 0 .. days-1 with `periods` Class slots each, from 8:00.
inline std::vector<InputSlot> week(int days, int periods) {
  // Slots are ordered day by day, so a period sits at index day * periods + period. In week(3, 1),
  // index 2 is the third day at 8:00. More than 16 periods would run past hour 23.
  std::vector<InputSlot> slots;
  for (int day = 0; day < days; ++day) {
    for (int period = 0; period < periods; ++period) {
      slots.push_back(class_slot(static_cast<domain::DayOfWeek>(day), 8 + period));
    }
  }
  return slots;
}

inline InputTeacher teacher(std::uint16_t number, std::string name = "") {
  return InputTeacher{
      name.empty() ? "Teacher " + std::to_string(number) : name, id(number), {}, {}};
}

inline InputRoom general_room(std::uint16_t number, std::int32_t capacity) {
  return InputRoom{"Room " + std::to_string(number), {}, id(number), capacity};
}

inline InputRoom dedicated_room(std::uint16_t number, std::int32_t capacity,
                                std::vector<EntityId> subjects) {
  return InputRoom{
      "Room " + std::to_string(number), {subjects.begin(), subjects.end()}, id(number), capacity};
}

// The pattern is fixed to spread; a test that needs blocks replaces block_pattern afterwards.
inline domain::WeeklySubjectRequirement requirement(
    std::uint16_t subject, std::int32_t weekly, std::optional<EntityId> teacher_id,
    std::optional<EntityId> co_teacher = std::nullopt) {
  return domain::WeeklySubjectRequirement{id(subject), weekly, domain::BlockPattern::spread(),
                                          teacher_id, co_teacher};
}

inline InputClassGroup class_group(std::uint16_t number, std::int32_t students,
                                   std::vector<domain::WeeklySubjectRequirement> requirements) {
  return InputClassGroup{"Group " + std::to_string(number), std::move(requirements), id(number),
                         students, std::nullopt};
}

inline InputSubject subject(std::uint16_t number) {
  return InputSubject{"Subject " + std::to_string(number), id(number), std::nullopt, {}};
}

// Objectives with every preference family switched off and the default levels.
inline domain::RosteringObjectives plain_objectives() {
  // The daily minimum and weekly cap are not touched here; tests that need them set them on the
  // result.
  domain::RosteringObjectives objectives;
  objectives.compact_teacher_days.enabled = false;
  objectives.compact_group_days.enabled = false;
  objectives.balance_teacher_load.enabled = false;
  return objectives;
}

}  // namespace tessaryn::optimizer::testing
