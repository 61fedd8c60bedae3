/*
 * Declares plain value structs that each record one change to a school's time slots, turn
 * assignments, slot avoidances, roster pins or class group blocks. The structs hold data only:
 * kTag tells the kinds apart, and fields() pairs each stored key with a pointer to member, so code
 * that walks the tuple needs no knowledge of the struct. The key text is written out apart from
 * the member name, so renaming a member leaves stored data readable, while changing a key or a tag
 * does not. They share no state, and the defaulted comparison covers every member.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "domain/src/school/roster_pin.hpp"
#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/record_field.hpp"
#include "domain/src/values/slot_kind.hpp"
#include "domain/src/values/teacher_slot_avoidance_level.hpp"
#include "domain/src/values/time_of_day.hpp"

namespace tessaryn::domain {

// The bell schedule, teachers' avoided slots, roster pins and class group slot blocks.
//
// Each kind of school change is a plain struct: its stored camelCase tag (kTag) and its
// payload fields with their stored snake_case keys in stored order (fields()). A field of
// optional type may be null or absent in a stored payload; every other field is required.
// school_event.hpp lists the kinds in their stored order.

struct TimeSlotAdded {
  // Static, so it takes no space in an event and plays no part in comparison.
  static constexpr std::string_view kTag = "timeSlotAdded";

  EntityId time_slot_id;
  // The initialiser keeps a fresh event from holding an indeterminate enum value; it does not make
  // the stored key optional.
  DayOfWeek day_of_week = DayOfWeek::Monday;
  TimeOfDay start_time;
  TimeOfDay end_time;
  std::int32_t on_call_teachers_required = 0;
  SlotKind kind = SlotKind::Class;

  // Built from pointers to members, not from values, so it needs no event object and can be
  // evaluated at compile time. A member added to the struct but not here would be compared but not
  // listed for storage.
  static constexpr auto fields() {
    return std::tuple{
        record_field("time_slot_id", &TimeSlotAdded::time_slot_id),
        record_field("day_of_week", &TimeSlotAdded::day_of_week),
        record_field("start_time", &TimeSlotAdded::start_time),
        record_field("end_time", &TimeSlotAdded::end_time),
        record_field("on_call_teachers_required", &TimeSlotAdded::on_call_teachers_required),
        record_field("kind", &TimeSlotAdded::kind)};
  }
  friend bool operator==(const TimeSlotAdded&, const TimeSlotAdded&) = default;
};

// One change that covers several days with the same start, end, on-call count and kind. It has no
// single time_slot_id as TimeSlotAdded does; ids are carried in generated_ids.
struct TimeSlotsAddedToDays {
  static constexpr std::string_view kTag = "timeSlotsAddedToDays";

  // The order of the list counts in comparison: the same days in another order make an unequal
  // event.
  std::vector<DayOfWeek> days;
  TimeOfDay start_time;
  TimeOfDay end_time;
  std::int32_t on_call_teachers_required = 0;
  SlotKind kind = SlotKind::Class;
  // Stored with the event, so reading it back gives the same ids rather than fresh ones.
  std::vector<EntityId> generated_ids;

  static constexpr auto fields() {
    return std::tuple{
        record_field("days", &TimeSlotsAddedToDays::days),
        record_field("start_time", &TimeSlotsAddedToDays::start_time),
        record_field("end_time", &TimeSlotsAddedToDays::end_time),
        record_field("on_call_teachers_required", &TimeSlotsAddedToDays::on_call_teachers_required),
        record_field("kind", &TimeSlotsAddedToDays::kind),
        record_field("generated_ids", &TimeSlotsAddedToDays::generated_ids)};
  }
  friend bool operator==(const TimeSlotsAddedToDays&, const TimeSlotsAddedToDays&) = default;
};

// The payload names days and ids but no times, counts or kinds. What was copied can therefore be
// worked out only with the slots that from_day held at that point, which makes the place of this
// event among the others matter.
struct DayTimeSlotsCopied {
  static constexpr std::string_view kTag = "dayTimeSlotsCopied";

  DayOfWeek from_day = DayOfWeek::Monday;
  std::vector<DayOfWeek> to_days;
  std::vector<EntityId> generated_ids;

  static constexpr auto fields() {
    return std::tuple{record_field("from_day", &DayTimeSlotsCopied::from_day),
                      record_field("to_days", &DayTimeSlotsCopied::to_days),
                      record_field("generated_ids", &DayTimeSlotsCopied::generated_ids)};
  }
  friend bool operator==(const DayTimeSlotsCopied&, const DayTimeSlotsCopied&) = default;
};

// Holds one slot and one count. There is no previous value in the payload, so the old count cannot
// be read from this event.
struct TimeSlotOnCallTeachersRequiredSet {
  static constexpr std::string_view kTag = "timeSlotOnCallTeachersRequiredSet";

  EntityId time_slot_id;
  std::int32_t on_call_teachers_required = 0;

  static constexpr auto fields() {
    return std::tuple{
        record_field("time_slot_id", &TimeSlotOnCallTeachersRequiredSet::time_slot_id),
        record_field("on_call_teachers_required",
                     &TimeSlotOnCallTeachersRequiredSet::on_call_teachers_required)};
  }
  friend bool operator==(const TimeSlotOnCallTeachersRequiredSet&,
                         const TimeSlotOnCallTeachersRequiredSet&) = default;
};

struct TimeSlotTurnSet {
  static constexpr std::string_view kTag = "timeSlotTurnSet";

  EntityId time_slot_id;
  // An empty optional names no turn, just as a slot's own turn_id may be empty, so readers must
  // test it before they dereference it.
  std::optional<EntityId> turn_id;

  static constexpr auto fields() {
    return std::tuple{record_field("time_slot_id", &TimeSlotTurnSet::time_slot_id),
                      record_field("turn_id", &TimeSlotTurnSet::turn_id)};
  }
  friend bool operator==(const TimeSlotTurnSet&, const TimeSlotTurnSet&) = default;
};

// The list form of TimeSlotTurnSet. One turn_id, or none, goes with the whole list, so slots that
// need different turns need separate events.
struct TimeSlotsTurnSet {
  static constexpr std::string_view kTag = "timeSlotsTurnSet";

  std::vector<EntityId> time_slot_ids;
  std::optional<EntityId> turn_id;

  static constexpr auto fields() {
    return std::tuple{record_field("time_slot_ids", &TimeSlotsTurnSet::time_slot_ids),
                      record_field("turn_id", &TimeSlotsTurnSet::turn_id)};
  }
  friend bool operator==(const TimeSlotsTurnSet&, const TimeSlotsTurnSet&) = default;
};

// Only the id is kept, so the day, times and kind of the removed slot cannot be recovered from
// this event alone.
struct TimeSlotRemoved {
  static constexpr std::string_view kTag = "timeSlotRemoved";

  EntityId time_slot_id;

  static constexpr auto fields() {
    // The braces deduce a tuple of one element from the single field, so callers can walk it like
    // the longer lists.
    return std::tuple{record_field("time_slot_id", &TimeSlotRemoved::time_slot_id)};
  }
  friend bool operator==(const TimeSlotRemoved&, const TimeSlotRemoved&) = default;
};

// Ties a level to a teacher and slot pair. The restored school keys its avoidances by the same
// pair.
struct TeacherSlotAvoidanceSet {
  static constexpr std::string_view kTag = "teacherSlotAvoidanceSet";

  EntityId teacher_id;
  EntityId time_slot_id;
  // Soft is only the value of a fresh object; unlike in TeacherSlotAvoidancesSet, a stored event
  // must carry a level.
  TeacherSlotAvoidanceLevel level = TeacherSlotAvoidanceLevel::Soft;

  static constexpr auto fields() {
    return std::tuple{record_field("teacher_id", &TeacherSlotAvoidanceSet::teacher_id),
                      record_field("time_slot_id", &TeacherSlotAvoidanceSet::time_slot_id),
                      record_field("level", &TeacherSlotAvoidanceSet::level)};
  }
  friend bool operator==(const TeacherSlotAvoidanceSet&, const TeacherSlotAvoidanceSet&) = default;
};

// No level is needed here, because the teacher and slot pair alone identifies the avoidance.
struct TeacherSlotAvoidanceCleared {
  static constexpr std::string_view kTag = "teacherSlotAvoidanceCleared";

  EntityId teacher_id;
  EntityId time_slot_id;

  static constexpr auto fields() {
    return std::tuple{record_field("teacher_id", &TeacherSlotAvoidanceCleared::teacher_id),
                      record_field("time_slot_id", &TeacherSlotAvoidanceCleared::time_slot_id)};
  }
  friend bool operator==(const TeacherSlotAvoidanceCleared&,
                         const TeacherSlotAvoidanceCleared&) = default;
};

struct TeacherSlotAvoidancesSet {
  static constexpr std::string_view kTag = "teacherSlotAvoidancesSet";

  EntityId teacher_id;
  std::vector<EntityId> time_slot_ids;
  // Optional here, unlike in TeacherSlotAvoidanceSet, so the same event type can also carry a list
  // of slots with no level at all. A value that is present holds for the whole list.
  std::optional<TeacherSlotAvoidanceLevel> level;

  static constexpr auto fields() {
    return std::tuple{record_field("teacher_id", &TeacherSlotAvoidancesSet::teacher_id),
                      record_field("time_slot_ids", &TeacherSlotAvoidancesSet::time_slot_ids),
                      record_field("level", &TeacherSlotAvoidancesSet::level)};
  }
  friend bool operator==(const TeacherSlotAvoidancesSet&,
                         const TeacherSlotAvoidancesSet&) = default;
};

struct RosterSlotPinned {
  static constexpr std::string_view kTag = "rosterSlotPinned";

  // A pin is either a class group session or an elective block slot, each with its time slot, so
  // one event type serves both forms.
  RosterPin pin;

  static constexpr auto fields() { return std::tuple{record_field("pin", &RosterSlotPinned::pin)}; }
  friend bool operator==(const RosterSlotPinned&, const RosterSlotPinned&) = default;
};

// Carries the whole pin rather than an id, so the payload has the same shape as that of
// RosterSlotPinned and only the tag tells the two apart.
struct RosterSlotUnpinned {
  static constexpr std::string_view kTag = "rosterSlotUnpinned";

  RosterPin pin;

  static constexpr auto fields() {
    return std::tuple{record_field("pin", &RosterSlotUnpinned::pin)};
  }
  friend bool operator==(const RosterSlotUnpinned&, const RosterSlotUnpinned&) = default;
};

struct RosterSlotsPinned {
  static constexpr std::string_view kTag = "rosterSlotsPinned";

  // Pins are held by value, and their order in the list counts in comparison.
  std::vector<RosterPin> pins;

  static constexpr auto fields() {
    return std::tuple{record_field("pins", &RosterSlotsPinned::pins)};
  }
  friend bool operator==(const RosterSlotsPinned&, const RosterSlotsPinned&) = default;
};

// Lists the exact pins concerned, in contrast to RosterPinsCleared, which lists none.
struct RosterSlotsUnpinned {
  static constexpr std::string_view kTag = "rosterSlotsUnpinned";

  std::vector<RosterPin> pins;

  static constexpr auto fields() {
    return std::tuple{record_field("pins", &RosterSlotsUnpinned::pins)};
  }
  friend bool operator==(const RosterSlotsUnpinned&, const RosterSlotsUnpinned&) = default;
};

struct RosterPinsCleared {
  static constexpr std::string_view kTag = "rosterPinsCleared";

  // An empty tuple rather than no fields() at all, so generic code can walk this kind without a
  // special case and finds no keys.
  static constexpr auto fields() { return std::tuple<>{}; }
  // With no members to compare, two of these events are equal whatever their origin.
  friend bool operator==(const RosterPinsCleared&, const RosterPinsCleared&) = default;
};

struct ClassGroupSlotBlocked {
  static constexpr std::string_view kTag = "classGroupSlotBlocked";

  EntityId class_group_id;
  EntityId time_slot_id;

  static constexpr auto fields() {
    return std::tuple{record_field("class_group_id", &ClassGroupSlotBlocked::class_group_id),
                      record_field("time_slot_id", &ClassGroupSlotBlocked::time_slot_id)};
  }
  friend bool operator==(const ClassGroupSlotBlocked&, const ClassGroupSlotBlocked&) = default;
};

// Has the same keys in the same order as ClassGroupSlotBlocked, so a reader that ignored the tag
// could not tell a block from its removal.
struct ClassGroupSlotUnblocked {
  static constexpr std::string_view kTag = "classGroupSlotUnblocked";

  EntityId class_group_id;
  EntityId time_slot_id;

  static constexpr auto fields() {
    return std::tuple{record_field("class_group_id", &ClassGroupSlotUnblocked::class_group_id),
                      record_field("time_slot_id", &ClassGroupSlotUnblocked::time_slot_id)};
  }
  friend bool operator==(const ClassGroupSlotUnblocked&, const ClassGroupSlotUnblocked&) = default;
};

// One type for both directions: the flag does for a list of slots what the two separate tags do
// for a single slot.
struct ClassGroupSlotBlocksSet {
  static constexpr std::string_view kTag = "classGroupSlotBlocksSet";

  EntityId class_group_id;
  std::vector<EntityId> time_slot_ids;
  // Applies to the whole list. A fresh object starts as an unblock, but the stored key is
  // required, so this default does not stand in for a missing one.
  bool blocked = false;

  static constexpr auto fields() {
    return std::tuple{record_field("class_group_id", &ClassGroupSlotBlocksSet::class_group_id),
                      record_field("time_slot_ids", &ClassGroupSlotBlocksSet::time_slot_ids),
                      record_field("blocked", &ClassGroupSlotBlocksSet::blocked)};
  }
  friend bool operator==(const ClassGroupSlotBlocksSet&, const ClassGroupSlotBlocksSet&) = default;
};

}  // namespace tessaryn::domain
