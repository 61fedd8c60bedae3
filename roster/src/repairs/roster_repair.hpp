#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "domain/src/values/entity_id.hpp"
#include "json/src/error.hpp"
#include "json/src/tagged_union.hpp"
#include "json/src/value.hpp"
#include "json/src/writer.hpp"

namespace tessaryn::roster {

// The kinds of repair suggestion. `day` is a weekday's position (Monday 0 to Sunday 6) and
// `start` a slot's start as "HH:MM"; the texts are display names taken when the optimizer
// ran ("?" for an entity it could not find). Ids exist for one-click apply and are absent in
// repairs stored before it.

// Lift the teacher's avoidance of the slot.
struct UnblockTeacherSlot {
  std::string teacher;
  std::uint8_t day = 0;
  std::string start;
  std::optional<domain::EntityId> teacher_id;
  friend bool operator==(const UnblockTeacherSlot&, const UnblockTeacherSlot&) = default;
};

// The teacher needs `extra` more weekly in-school slots than the school's maximum allows.
struct RaiseWeeklyCap {
  std::string teacher;
  std::uint32_t extra = 0;
  friend bool operator==(const RaiseWeeklyCap&, const RaiseWeeklyCap&) = default;
};

// On `day` the teacher has `shortfall` teaching slots fewer than the school's daily minimum.
struct EaseDailyMinimum {
  std::string teacher;
  std::uint8_t day = 0;
  std::uint32_t shortfall = 0;
  friend bool operator==(const EaseDailyMinimum&, const EaseDailyMinimum&) = default;
};

// `count` weekly sessions of the lesson `item` cannot be placed.
struct DropSessions {
  std::string item;
  std::uint32_t count = 0;
  std::optional<domain::EntityId> class_group_id;
  std::optional<domain::EntityId> subject_id;
  std::optional<domain::EntityId> elective_block_id;
  friend bool operator==(const DropSessions&, const DropSessions&) = default;
};

// The slot lacks `missing` on-call teachers.
struct AddOnCallCover {
  std::uint8_t day = 0;
  std::string start;
  std::uint32_t missing = 0;
  friend bool operator==(const AddOnCallCover&, const AddOnCallCover&) = default;
};

// The activity lacks `missing` weekly hours (all its shortfalls added up).
struct CompleteActivity {
  std::string activity;
  std::uint32_t missing = 0;
  std::optional<domain::EntityId> activity_id;
  friend bool operator==(const CompleteActivity&, const CompleteActivity&) = default;
};

// The slot needs `missing` more rooms.
struct AddRooms {
  std::uint8_t day = 0;
  std::string start;
  std::uint32_t missing = 0;
  friend bool operator==(const AddRooms&, const AddRooms&) = default;
};

// The room is over-booked by `missing` weekly sessions (all its shortfalls added up).
struct AddRoomCapacity {
  std::string room;
  std::uint32_t missing = 0;
  std::optional<domain::EntityId> room_id;
  friend bool operator==(const AddRoomCapacity&, const AddRoomCapacity&) = default;
};

// The pin of the lesson `label` at the slot cannot be honoured.
struct UnpinSlot {
  std::string label;
  std::uint8_t day = 0;
  std::string start;
  std::optional<domain::EntityId> class_group_id;
  std::optional<domain::EntityId> subject_id;
  std::optional<domain::EntityId> elective_block_id;
  friend bool operator==(const UnpinSlot&, const UnpinSlot&) = default;
};

// One concrete change to the school that would make the timetable schedulable. The kinds'
// order is their index and the order of the tags in the unknown-tag error.
struct RosterRepair
    : std::variant<UnblockTeacherSlot, RaiseWeeklyCap, EaseDailyMinimum, DropSessions,
                   AddOnCallCover, CompleteActivity, AddRooms, AddRoomCapacity, UnpinSlot> {
  using variant::variant;

  static const json::TaggedUnion<RosterRepair>& table();

  // The repair as an object, "kind" first, every field of the kind (absent ids as null).
  static void write_json(json::Writer& writer, const RosterRepair& repair);
  static json::Result<RosterRepair> read_json(const json::Value& value,
                                              const json::Context& context);
};

inline void write_json_value(json::Writer& writer, const RosterRepair& repair) {
  RosterRepair::write_json(writer, repair);
}

}  // namespace tessaryn::roster
