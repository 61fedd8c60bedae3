#pragma once

#include <string>
#include <variant>

#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/entity_id.hpp"

namespace tessaryn::roster {

// A slot as the screen names it. Only the hour and minute of the texts are read, so both
// "HH:MM" and the time text of roster records are understood.
struct SlotRef {
  domain::DayOfWeek day_of_week = domain::DayOfWeek::Monday;
  std::string start;
  std::string end;
  friend bool operator==(const SlotRef&, const SlotRef&) = default;
};

struct AssignmentRef {
  domain::EntityId class_group_id;
  domain::EntityId subject_id;
  SlotRef slot;
  friend bool operator==(const AssignmentRef&, const AssignmentRef&) = default;
};

struct ElectiveSubjectRef {
  domain::EntityId block_id;
  domain::EntityId subject_id;
  SlotRef slot;
  friend bool operator==(const ElectiveSubjectRef&, const ElectiveSubjectRef&) = default;
};

// A lesson as the screen names it.
using RosterSessionRef = std::variant<AssignmentRef, ElectiveSubjectRef>;

// Exchange the rooms of two lessons of one slot.
struct SwapRooms {
  RosterSessionRef a;
  RosterSessionRef b;
};

// Move one lesson to a room.
struct MoveToRoom {
  RosterSessionRef session;
  domain::EntityId room_id;
};

// Put the teacher on on-call duty in that bell-schedule slot.
struct AssignOnCall {
  SlotRef slot;
  domain::EntityId teacher_id;
};

// Take the teacher off on-call duty in that slot.
struct UnassignOnCall {
  SlotRef slot;
  domain::EntityId teacher_id;
};

// Give the teacher the complementary activity in that slot.
struct AssignComplementary {
  SlotRef slot;
  domain::EntityId teacher_id;
  domain::EntityId activity_id;
};

// Take the teacher off the activity in that slot.
struct UnassignComplementary {
  SlotRef slot;
  domain::EntityId teacher_id;
  domain::EntityId activity_id;
};

// A hand edit of a saved roster as the user interface sends it; never stored.
using RosterEditCommand = std::variant<SwapRooms, MoveToRoom, AssignOnCall, UnassignOnCall,
                                       AssignComplementary, UnassignComplementary>;

}  // namespace tessaryn::roster
