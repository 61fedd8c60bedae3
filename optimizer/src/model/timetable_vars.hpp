#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "cp_sat/src/model/literal.hpp"
#include "domain/src/values/entity_id.hpp"
#include "optimizer/src/input/input_slot.hpp"

namespace tessaryn::optimizer {

using cp_sat::Literal;
using domain::EntityId;

// The room of a placement: one specific (dedicated) room, or any general-purpose room with at
// least `seats` seats (the pool).
struct RoomChoice {
  std::optional<EntityId> room_id;
  std::int32_t seats = 0;

  static RoomChoice room(const EntityId& id) { return {id, 0}; }
  static RoomChoice pool(std::int32_t seats) { return {std::nullopt, seats}; }
  bool is_pool() const { return !room_id.has_value(); }
  friend bool operator==(const RoomChoice&, const RoomChoice&) = default;
};

// True when one of the requirement's weekly lessons is taught in the slot with the room choice.
struct LessonPlacement {
  InputSlot slot;
  RoomChoice room;
  EntityId class_group_id;
  EntityId subject_id;
  EntityId teacher_id;
  Literal literal = 0;
  std::optional<EntityId> co_teacher_id;
};

struct SlotLiteral {
  InputSlot slot;
  Literal literal = 0;
};
using BlockSlotLiteral = SlotLiteral;

struct ElectivePlacement {
  InputSlot slot;
  RoomChoice room;
  EntityId subject_id;
  EntityId teacher_id;
  Literal literal = 0;
  std::optional<EntityId> co_teacher_id;
};

struct ElectiveBlockVars {
  std::vector<BlockSlotLiteral> slot_literals;
  std::vector<ElectivePlacement> placements;
  std::vector<EntityId> participant_ids;
  EntityId block_id;
};

struct OnCallVar {
  InputSlot slot;
  EntityId teacher_id;
  Literal literal = 0;
};

// One literal per Class slot shared by all the activity's teachers.
struct TogetherActivity {
  std::vector<EntityId> teacher_ids;
  std::vector<SlotLiteral> slot_literals;
};
struct TeacherSlotLiterals {
  EntityId teacher_id;
  std::vector<SlotLiteral> slot_literals;
};
// One literal per teacher and Class slot.
struct IndependentActivity {
  std::vector<TeacherSlotLiterals> per_teacher;
};

struct ActivityVars {
  std::variant<TogetherActivity, IndependentActivity> shape;
  EntityId activity_id;
  std::int32_t weekly_hours = 0;
};

// Every placement variable of one model and the occupancy maps the rules read.
struct TimetableVars {
  std::vector<LessonPlacement> lesson_placements;
  std::vector<ElectiveBlockVars> elective_block_vars;
  std::vector<OnCallVar> on_call_vars;
  std::vector<ActivityVars> activity_vars;
  // General-purpose rooms, capacity descending, then id ascending.
  std::vector<std::pair<EntityId, std::int32_t>> rooms_by_capacity;
  std::unordered_map<EntityId, EntityId> preferred_rooms;
  SlotIdMap<std::vector<Literal>> room_slot_literals;
  SlotMap<std::vector<std::pair<std::int32_t, Literal>>> slot_size_literals;
  SlotIdMap<std::vector<Literal>> teacher_slot_literals;
  SlotIdMap<std::vector<Literal>> group_slot_literals;
};

// Every literal of the activity with its teacher, teachers outer, slots inner.
template <class Visit>
void for_each_activity_teacher_literal(const ActivityVars& activity, Visit&& visit) {
  if (const auto* together = std::get_if<TogetherActivity>(&activity.shape)) {
    for (const EntityId& teacher : together->teacher_ids) {
      for (const SlotLiteral& entry : together->slot_literals) visit(teacher, entry);
    }
    return;
  }
  for (const TeacherSlotLiterals& teacher :
       std::get<IndependentActivity>(activity.shape).per_teacher) {
    for (const SlotLiteral& entry : teacher.slot_literals) visit(teacher.teacher_id, entry);
  }
}

}  // namespace tessaryn::optimizer
