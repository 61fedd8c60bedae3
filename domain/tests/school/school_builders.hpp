/*
 * Gives the school tests predictable ids and short functions that write entities straight into a
 * school's containers through SchoolTestAccess. Because the change methods are bypassed, a test
 * can also set up states those methods would refuse, and has to keep references between entities
 * consistent itself. Placing an entity under an id already in use overwrites the earlier one. A
 * class group must be placed before its requirements, since a requirement is appended to a group
 * that already exists.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "domain/src/school/school.hpp"
#include "domain/tests/school/school_under_test.hpp"
#include "domain/tests/support/school_test_access.hpp"

namespace tessaryn::domain {

// Ids that order by (tag, number): tag in the first byte, number in the last two.
inline EntityId test_id(std::uint8_t tag, std::uint16_t number) {
  // The braces zero all bytes, so only tag and number tell ids apart. The number is stored high
  // byte first, which makes byte order agree with numeric order: 258 becomes 1, 2 and sorts after
  // 255, stored as 0, 255.
  EntityId::Bytes bytes{};
  bytes[0] = tag;
  bytes[14] = static_cast<std::uint8_t>(number >> 8);
  bytes[15] = static_cast<std::uint8_t>(number & 0xFF);
  return EntityId(bytes);
}

// Builders of a school's contents, laid out directly without the change methods' rules.
inline Subject& put_subject(School& school, const EntityId& id, std::string name = "Subject") {
  // Each subject placed here has the same code, and the same name unless one is passed, so these
  // values repeat when several are placed.
  return SchoolTestAccess::subjects(school)[id] =
             Subject{id, std::move(name), {}, "SUBJ", std::nullopt};
}
inline Teacher& put_teacher(School& school, const EntityId& id) {
  // The id card is T plus the tail of the id text, which holds the number but not the tag. Number
  // 1 gives T000001, so teachers with different numbers get different cards.
  return SchoolTestAccess::teachers(school)[id] =
             Teacher{id, "T" + id.to_string().substr(30), "Teacher", {}, {}};
}
inline ClassGroup& put_class_group(School& school, const EntityId& id, std::string name = "Group") {
  return SchoolTestAccess::class_groups(school)[id] =
             ClassGroup{id, std::move(name), 25, std::nullopt, {}};
}
inline WeeklySubjectRequirement& put_requirement(School& school, const EntityId& class_group_id,
                                                 const EntityId& subject_id,
                                                 std::int32_t weekly_slots,
                                                 BlockPattern pattern = BlockPattern::spread()) {
  // The at() call throws if the class group has not been placed. Do not keep the returned
  // reference across another call for the same group, since appending may move the elements.
  return SchoolTestAccess::class_groups(school)
      .at(class_group_id)
      .weekly_subject_requirements.emplace_back(
          WeeklySubjectRequirement{subject_id, weekly_slots, std::move(pattern), {}, {}});
}
inline TimeSlot& put_time_slot(School& school, const EntityId& id, DayOfWeek day,
                               std::uint32_t start_hour, SlotKind kind = SlotKind::Class,
                               std::uint32_t start_minute = 0) {
  // Both times are dereferenced unchecked, so hour and minute must form valid times. A slot lasts
  // 50 minutes within its hour, which leaves start minutes 0 to 9: 9 + 50 = 59.
  const TimeOfDay start = *TimeOfDay::from_hms(start_hour, start_minute);
  const TimeOfDay end = *TimeOfDay::from_hms(start_hour, start_minute + 50);
  return SchoolTestAccess::slots(school)[id] = TimeSlot{id, day, start, end, 0, kind, std::nullopt};
}
inline ElectiveBlock& put_elective_block(School& school, const EntityId& id,
                                         std::set<EntityId> participants, std::int32_t weekly_slots,
                                         BlockPattern pattern = BlockPattern::spread(),
                                         std::string name = "Block") {
  // The block starts with no subject assignments, only participants and weekly slots.
  return SchoolTestAccess::electives(school)[id] = ElectiveBlock{
             id, std::move(name), {}, std::move(participants), weekly_slots, std::move(pattern)};
}
// Gives write access to a block already placed, so a test can alter it without the checks of the
// change methods; an unknown id throws.
inline ElectiveBlock& elective_block(School& school, const EntityId& id) {
  return SchoolTestAccess::electives(school).at(id);
}
inline Turn& put_turn(School& school, const EntityId& id, std::int32_t position) {
  return SchoolTestAccess::turns(school)[id] = Turn{id, "Turn", position};
}
inline void put_department(School& school, const EntityId& id) {
  SchoolTestAccess::departments(school)[id] = Department{id, "Department"};
}
inline void put_room(School& school, const EntityId& id) {
  SchoolTestAccess::rooms(school)[id] = Room{id, "Room", 30, {}};
}
inline void put_avoidance(School& school, const EntityId& teacher, const EntityId& slot,
                          TeacherSlotAvoidanceLevel level) {
  // Teacher and slot together form the key, so a second call for the same pair replaces the level.
  SchoolTestAccess::avoidances(school)[{teacher, slot}] = level;
}
inline void block_slot(School& school, const EntityId& class_group, const EntityId& slot) {
  SchoolTestAccess::slot_blocks(school).insert({class_group, slot});
}
inline void remove_time_slot(School& school, const EntityId& slot) {
  // Only the slot itself goes. Pins, avoidances and blocks that name it stay behind, unlike a
  // removal that cleans up after itself.
  SchoolTestAccess::slots(school).erase(slot);
}
inline void put_pin(School& school, const RosterPin& pin) {
  SchoolTestAccess::roster_pins(school).insert(pin);
}

// Tags of the test ids.
inline constexpr std::uint8_t kSubjectTag = 0x10;
// Different tags keep the id ranges of the entity kinds apart, so the same number can be used for
// a subject, a teacher and a group without a clash.
inline constexpr std::uint8_t kTeacherTag = 0x20;
inline constexpr std::uint8_t kClassGroupTag = 0x30;
inline constexpr std::uint8_t kSlotTag = 0x40;
inline constexpr std::uint8_t kBlockTag = 0x50;
inline constexpr std::uint8_t kGroupTag = 0x60;

inline EntityId subject_id(std::uint16_t n) { return test_id(kSubjectTag, n); }
inline EntityId teacher_id(std::uint16_t n) { return test_id(kTeacherTag, n); }
inline EntityId class_group_id(std::uint16_t n) { return test_id(kClassGroupTag, n); }
inline EntityId block_id(std::uint16_t n) { return test_id(kBlockTag, n); }
inline EntityId group_id(std::uint16_t n) { return test_id(kGroupTag, n); }
// The slot of a day and a class-slot position of the standard week.
inline EntityId slot_id(DayOfWeek day, std::uint16_t position) {
  // Sixteen numbers are set aside per day, so position must stay below 16 or it runs into the next
  // day. Tuesday, day 1, at position 2 gives 1 * 16 + 2 = 18.
  return test_id(kSlotTag, static_cast<std::uint16_t>(static_cast<int>(day) * 16 + position));
}

// Builds only the reference; neither the class group nor its requirement has to exist, which lets
// tests pass unknown members.
inline GroupMember requirement_member(std::uint16_t group, std::uint16_t subject) {
  return GroupMember::requirement(class_group_id(group), subject_id(subject));
}
inline GroupMember block_member(std::uint16_t n) {
  return GroupMember::elective_block(block_id(n));
}

// A school whose week has `days` days (from Monday) of `slots_per_day` class slots each,
// starting at 08:00, one an hour.
inline SchoolUnderTest school_with_week(std::uint32_t days, std::uint16_t slots_per_day) {
  SchoolUnderTest school(test_id(0x01, 1), "Test school");
  for (std::uint32_t day = 0; day < days; ++day) {
    for (std::uint16_t position = 0; position < slots_per_day; ++position) {
      // The start hour is 8 plus the position, so position 3 starts at 11:00 and position 15, at
      // 23:00, is the last that fits in a day.
      put_time_slot(school, slot_id(static_cast<DayOfWeek>(day), position),
                    static_cast<DayOfWeek>(day), 8 + position);
    }
  }
  return school;
}

}  // namespace tessaryn::domain
