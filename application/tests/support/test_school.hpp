/*
 * Builds a `School` in memory for tests that need exact ids and contents without a service or a
 * store. `TestSchool` writes straight into the school's collections through `SchoolTestAccess`, so
 * none of the domain's own operations run and a test may set up a state they would refuse.
 * Entities are named by small numbers, which the id helpers turn into the same ids each time.
 * Parts may refer to numbers not added yet, except where a method looks up an existing entry.
 */
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "domain/src/school/school.hpp"
#include "domain/tests/support/school_test_access.hpp"

namespace tessaryn::application::testing {

using namespace domain;
using Access = domain::SchoolTestAccess;

// Ids of one kind (the tag) numbered 1, 2, ...; ids of one kind sort by number.
inline EntityId test_id(std::uint8_t tag, std::uint16_t n) {
  // The bytes between the tag and the number stay zero, so two ids of a kind differ only in the
  // last two.
  EntityId::Bytes bytes{};
  bytes[0] = tag;
  // High byte first, so byte order agrees with number order: 255 ends in 00 ff and 256 in 01 00.
  bytes[14] = static_cast<std::uint8_t>(n >> 8);
  bytes[15] = static_cast<std::uint8_t>(n);
  return EntityId(bytes);
}
// The tags below are also the keys of the prefix table in issue_text.cpp; a changed tag would make
// `id_label` print the full id.
inline EntityId subject(std::uint16_t n) { return test_id(0x10, n); }
inline EntityId teacher(std::uint16_t n) { return test_id(0x20, n); }
inline EntityId group(std::uint16_t n) { return test_id(0x30, n); }
inline EntityId slot(std::uint16_t n) { return test_id(0x40, n); }
inline EntityId block(std::uint16_t n) { return test_id(0x50, n); }
inline EntityId turn(std::uint16_t n) { return test_id(0x60, n); }
inline EntityId room(std::uint16_t n) { return test_id(0x70, n); }
inline EntityId simultaneous(std::uint16_t n) { return test_id(0x80, n); }
inline EntityId follows(std::uint16_t n) { return test_id(0x90, n); }
inline EntityId activity(std::uint16_t n) { return test_id(0xa0, n); }

// Group first, then subject, the same order as in `add_requirement`.
inline GroupMember requirement_member(std::uint16_t g, std::uint16_t s) {
  return GroupMember::requirement(group(g), subject(s));
}
inline GroupMember block_member(std::uint16_t b) { return GroupMember::elective_block(block(b)); }

// A school built up piece by piece; every method returns the builder so calls chain.
class TestSchool {
 public:
  // The school's own tag, 0x01, is used by none of the helpers above, so its id can't equal that
  // of an entity.
  TestSchool() : school_(test_id(0x01, 1), "Test") {}

  // `per_day` Class slots on each of `days` days from Monday, one an hour from 08:00; slot
  // numbers count from 1 day by day (Monday 1..per_day, Tuesday per_day+1, ...).
  TestSchool& week(int days, int per_day) {
    for (int d = 0; d < days; ++d) {
      for (int p = 0; p < per_day; ++p) {
        // With 3 slots a day, d = 1 and p = 0 give number 1 * 3 + 0 + 1 = 4, Tuesday at 08:00. The
        // hour is 8 + p, so more than 16 slots a day would run past 23:00.
        add_slot(static_cast<std::uint16_t>(d * per_day + p + 1), static_cast<DayOfWeek>(d), 8 + p);
      }
    }
    return *this;
  }
  // A slot lasts from the full hour to ten to the next, so slots in neighbouring hours never
  // overlap. Adding a number again replaces the earlier slot.
  TestSchool& add_slot(std::uint16_t n, DayOfWeek day, int hour, SlotKind kind = SlotKind::Class,
                       std::int32_t on_call = 0, std::optional<EntityId> turn_id = std::nullopt) {
    Access::slots(school_)[slot(n)] = TimeSlot{
        slot(n), day,    *TimeOfDay::from_hms(hour, 0), *TimeOfDay::from_hms(hour, 50), on_call,
        kind,    turn_id};
    return *this;
  }
  // Gives the stored slot itself, for changing a field after `week`. A number that was never added
  // throws.
  TimeSlot& slot_of(std::uint16_t n) { return Access::slots(school_).at(slot(n)); }

  TestSchool& add_subject(std::uint16_t n) {
    Access::subjects(school_)[subject(n)] =
        Subject{subject(n), "Subject " + std::to_string(n), {}, "S" + std::to_string(n), {}};
    return *this;
  }
  // The `on_call` map is keyed by full ids, not by the small numbers used elsewhere, so callers
  // build its keys with the helpers above.
  TestSchool& add_teacher(std::uint16_t n, std::map<EntityId, std::int32_t> on_call = {}) {
    Access::teachers(school_)[teacher(n)] = Teacher{teacher(n),
                                                    "T" + std::to_string(n),
                                                    "Teacher " + std::to_string(n),
                                                    {},
                                                    std::move(on_call)};
    return *this;
  }
  TestSchool& add_group(std::uint16_t n, std::int32_t students = 25) {
    Access::class_groups(school_)[group(n)] =
        ClassGroup{group(n), "Group " + std::to_string(n), students, std::nullopt, {}};
    return *this;
  }
  // The group must have been added already, or `at` throws; subject and teachers are not looked
  // up. Calling it twice for one subject appends a second requirement and leaves the first as it
  // was.
  TestSchool& add_requirement(std::uint16_t g, std::uint16_t s, std::int32_t weekly,
                              std::optional<std::uint16_t> t = std::nullopt,
                              std::optional<std::uint16_t> co = std::nullopt,
                              BlockPattern pattern = BlockPattern::spread()) {
    Access::class_groups(school_).at(group(g)).weekly_subject_requirements.push_back(
        WeeklySubjectRequirement{subject(s), weekly, std::move(pattern), optional_teacher(t),
                                 optional_teacher(co)});
    return *this;
  }
  // The constructor is not explicit, so a block's list can mix bare subject numbers with fuller
  // entries: `{3, {4, 2}}` is subject 3 without a teacher and subject 4 with teacher 2.
  struct Assignment {
    Assignment(std::uint16_t subject_number, std::optional<std::uint16_t> teacher_number = {},
               std::optional<std::uint16_t> co_teacher_number = {})
        : subject(subject_number), teacher(teacher_number), co_teacher(co_teacher_number) {}
    std::uint16_t subject;
    std::optional<std::uint16_t> teacher;
    std::optional<std::uint16_t> co_teacher;
  };
  TestSchool& add_block(std::uint16_t n, std::vector<std::uint16_t> groups, std::int32_t weekly,
                        std::vector<Assignment> assignments,
                        BlockPattern pattern = BlockPattern::spread()) {
    // The two empty braces are the groups and the assignments, which the loops fill in.
    ElectiveBlock elective{block(n), "Block", {}, {}, weekly, std::move(pattern)};
    for (std::uint16_t g : groups) elective.participating_class_group_ids.insert(group(g));
    for (const Assignment& a : assignments) {
      elective.subject_assignments.push_back(
          {subject(a.subject), optional_teacher(a.teacher), optional_teacher(a.co_teacher)});
    }
    // Stored only once complete, since the move leaves nothing useful in `elective`.
    Access::electives(school_)[block(n)] = std::move(elective);
    return *this;
  }
  TestSchool& add_room(std::uint16_t n, std::int32_t capacity,
                       std::vector<std::uint16_t> subjects = {}) {
    Room r{room(n), "Room " + std::to_string(n), capacity, {}};
    for (std::uint16_t s : subjects) r.subject_ids.insert(subject(s));
    Access::rooms(school_)[room(n)] = std::move(r);
    return *this;
  }
  // Here `s` is a slot number, not a subject. The pair of teacher and slot is the key, so a second
  // call for the same pair overwrites the level.
  TestSchool& avoid(std::uint16_t t, std::uint16_t s, TeacherSlotAvoidanceLevel level) {
    Access::avoidances(school_)[{teacher(t), slot(s)}] = level;
    return *this;
  }
  // `s` is a slot number here too, paired with class group `g`.
  TestSchool& block_slot(std::uint16_t g, std::uint16_t s) {
    Access::slot_blocks(school_).insert({group(g), slot(s)});
    return *this;
  }
  TestSchool& add_simultaneous(std::uint16_t n, std::vector<GroupMember> members) {
    Access::simultaneous_groups(school_)[simultaneous(n)] =
        SimultaneousGroup{simultaneous(n), "Together", std::move(members)};
    return *this;
  }
  // The order of the two members is kept as given: `before` is the first, `after` the second.
  TestSchool& add_follows(std::uint16_t n, GroupMember before, GroupMember after) {
    Access::follows_groups(school_)[follows(n)] =
        FollowsGroup{follows(n), "Follows", std::move(before), std::move(after), false};
    return *this;
  }
  TestSchool& add_activity(std::uint16_t n, std::int32_t hours, ComplementaryParticipants who,
                           bool counts_as_teaching_load) {
    // Starts from an empty value and sets fields by name, so those not listed keep their defaults.
    ComplementaryActivity a{};
    a.id = activity(n);
    a.name = "Activity";
    a.weekly_hours = hours;
    a.participants = std::move(who);
    a.counts_as_teaching_load = counts_as_teaching_load;
    Access::activities(school_)[activity(n)] = std::move(a);
    return *this;
  }
  // Returns the objectives for direct editing and not the builder, so it ends a chain of calls.
  RosteringObjectives& objectives() { return Access::objectives(school_); }

  // A reference into the builder, so the builder has to stay alive while the school is in use;
  // later calls on it show through.
  const School& school() const { return school_; }

 private:
  // Keeps "no teacher" apart from a teacher number: an empty value stays empty and is never turned
  // into an id.
  static std::optional<EntityId> optional_teacher(std::optional<std::uint16_t> n) {
    if (!n) return std::nullopt;
    return teacher(*n);
  }

  School school_;
};

}  // namespace tessaryn::application::testing
