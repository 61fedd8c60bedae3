/*
 * Compares the weekly demand for class slots with what groups, teachers and rooms can supply, and
 * reports each shortage as a validation issue. Each check reads the shared context without
 * changing it and returns its own list, so the checks can run in any order. Two checks concern
 * rooms dedicated to a subject; the last one covers the lessons of groups in subjects without such
 * a room, which compete for the general rooms. Sums and products saturate, so huge inputs do not
 * wrap around into small numbers.
 */
#include <algorithm>
#include <map>
#include <utility>

#include "application/src/validation/saturating_count.hpp"
#include "application/src/validation/validation_rules.hpp"

namespace tessaryn::application {

using domain::EntityId;
using domain::SlotKind;

namespace {

// Never below zero: with 30 class slots and 32 taken the result is 0, not -2.
std::int64_t available_after(std::int32_t class_slots, std::int64_t taken) {
  return std::max<std::int64_t>(class_slots - taken, 0);
}

// Subject id -> the rooms dedicated to it, in room order.
std::map<EntityId, std::vector<const optimizer::InputRoom*>> dedicated_rooms(
    const optimizer::OptimizerInput& input) {
  // Holds pointers into input.rooms, so the input must outlive the map and its rooms must not move
  // meanwhile. A room with several subjects is listed under each of them, and a subject without a
  // room has no entry.
  std::map<EntityId, std::vector<const optimizer::InputRoom*>> rooms;
  for (const auto& room : input.rooms) {
    for (const EntityId& subject_id : room.subject_ids) rooms[subject_id].push_back(&room);
  }
  return rooms;
}

}  // namespace

// A group's demand is its own requirements plus each elective block it takes part in. With 30
// class slots of which 4 are blocked for the group, that demand is held against 26.
std::vector<ValidationIssue> check_group_oversubscribed(const ValidationContext& context) {
  std::vector<ValidationIssue> issues;
  const auto& input = context.input;
  for (const auto& group : input.class_groups) {
    std::int64_t required = 0;
    for (const auto& requirement : group.weekly_subject_requirements) {
      required = add_saturating(required, requirement.weekly_slots_required);
    }
    for (const auto& block : input.elective_blocks) {
      if (block.participant_ids.contains(group.id)) {
        required = add_saturating(required, block.weekly_slots);
      }
    }
    // Counts entries, not distinct slots, so it relies on a slot being listed once per group.
    // Slots of other kinds are skipped because they take nothing from the class slots.
    const auto blocked = std::ranges::count_if(input.class_group_slot_blocks, [&](const auto& b) {
      return b.class_group_id == group.id && b.slot.kind == SlotKind::Class;
    });
    const std::int64_t available = available_after(context.class_slot_count, blocked);
    if (auto issue = excess_issue("VALIDATION_GROUP_OVERSUBSCRIBED", group.id, "required", required,
                                  "available", available)) {
      issues.push_back(std::move(*issue));
    }
  }
  return issues;
}

std::vector<ValidationIssue> check_teacher_oversubscribed(const ValidationContext& context) {
  std::vector<ValidationIssue> issues;
  const auto& input = context.input;
  for (const auto& teacher : input.teachers) {
    const std::int64_t required = teaching_slots(input, teacher.id);
    // An avoidance of any level but Soft costs the teacher the slot. A Soft one leaves the
    // capacity as it is.
    const auto avoided = std::ranges::count_if(input.teacher_slot_avoidances, [&](const auto& a) {
      return a.teacher_id == teacher.id && a.slot.kind == SlotKind::Class &&
             a.level != domain::TeacherSlotAvoidanceLevel::Soft;
    });
    const std::int64_t capacity = available_after(context.class_slot_count, avoided);
    if (auto issue = excess_issue("VALIDATION_TEACHER_OVERSUBSCRIBED", teacher.id, "required",
                                  required, "capacity", capacity)) {
      issues.push_back(std::move(*issue));
    }
  }
  return issues;
}

std::vector<ValidationIssue> check_rooms_insufficient(const ValidationContext& context) {
  std::vector<ValidationIssue> issues;
  const auto& input = context.input;
  // Walks the subjects that have a dedicated room, so other subjects are not judged here.
  for (const auto& [subject_id, rooms] : dedicated_rooms(input)) {
    std::int64_t required = 0;
    for (const auto& group : input.class_groups) {
      for (const auto& requirement : group.weekly_subject_requirements) {
        if (requirement.subject_id == subject_id) {
          required = add_saturating(required, requirement.weekly_slots_required);
        }
      }
    }
    for (const auto& block : input.elective_blocks) {
      // Each assignment of the subject within a block needs a room of its own: two assignments in
      // a block of 3 weekly slots add 6.
      const auto assignments = std::ranges::count(block.subject_assignments, subject_id,
                                                  &domain::ElectiveSubjectAssignment::subject_id);
      required = add_saturating(required, multiply_saturating(assignments, block.weekly_slots));
    }
    // A room shared by two subjects counts in full for both, so this is an upper bound: a shortage
    // found here is real, but one caused by sharing can go unnoticed.
    const std::int64_t available =
        multiply_saturating(context.class_slot_count, static_cast<std::int64_t>(rooms.size()));
    if (auto issue = excess_issue("VALIDATION_ROOMS_INSUFFICIENT", subject_id, "required", required,
                                  "available", available)) {
      issues.push_back(std::move(*issue));
    }
  }
  return issues;
}

std::vector<ValidationIssue> check_dedicated_room_too_small(const ValidationContext& context) {
  const auto rooms_by_subject = dedicated_rooms(context.input);
  std::vector<ValidationIssue> issues;
  for (const auto& group : context.input.class_groups) {
    for (const auto& requirement : group.weekly_subject_requirements) {
      const auto found = rooms_by_subject.find(requirement.subject_id);
      // No dedicated room means the lesson goes to the general rooms, which
      // check_room_pool_oversubscribed looks after.
      if (found == rooms_by_subject.end()) continue;
      // Taking the maximum needs a non-empty list; dedicated_rooms creates an entry only when it
      // adds a room to it. If even the largest room is too small, no other can help: 28 students
      // against a largest capacity of 25 give an issue.
      const std::int32_t largest =
          std::ranges::max(found->second, {}, &optimizer::InputRoom::capacity)->capacity;
      if (largest < group.number_of_students) {
        ValidationIssue issue = make_issue("VALIDATION_DEDICATED_ROOM_TOO_SMALL", group.id);
        issue.add_id_param("subjectId", requirement.subject_id);
        add_count(issue, "students", group.number_of_students);
        add_count(issue, "capacity", largest);
        issues.push_back(std::move(issue));
      }
    }
  }
  return issues;
}

// For each distinct group size, compares the slots of all lessons with at least that many students
// with the slots of the general rooms that can hold them, and reports the worst excess alone. Take
// 10 class slots, rooms for 20 and 30, and lessons (18 students, 8 slots) and (25, 12). At 18 the
// demand is 20 against 20; at 25 it is 12 against 10, so 25 is reported.
std::vector<ValidationIssue> check_room_pool_oversubscribed(const ValidationContext& context) {
  const auto rooms_by_subject = dedicated_rooms(context.input);
  // (students, weekly slots) of every lesson that needs a general room.
  std::vector<std::pair<std::int32_t, std::int32_t>> demand;
  for (const auto& group : context.input.class_groups) {
    for (const auto& requirement : group.weekly_subject_requirements) {
      if (rooms_by_subject.contains(requirement.subject_id)) continue;
      // A negative requirement counts as 0, so it cannot hide the demand of other lessons.
      demand.emplace_back(group.number_of_students, std::max(requirement.weekly_slots_required, 0));
    }
  }
  if (demand.empty()) return {};
  // Ascending by students, so the lessons from a position on are those at least as large; the sums
  // below depend on it.
  std::ranges::sort(demand);
  std::vector<std::int32_t> general_capacities;
  for (const auto& room : context.input.rooms) {
    if (room.subject_ids.empty()) general_capacities.push_back(room.capacity);
  }

  struct Threshold {
    std::int32_t students;
    std::int64_t required;
    std::int64_t available;
  };
  std::optional<Threshold> worst;
  std::int64_t worst_excess = 0;
  // Slots of the lessons from each position on, so demand(D) is one look-up.
  std::vector<std::int64_t> slots_from(demand.size() + 1, 0);
  // Runs from the last index down to 0; testing before the decrement keeps the unsigned index from
  // wrapping.
  for (std::size_t i = demand.size(); i-- > 0;) {
    slots_from[i] = add_saturating(slots_from[i + 1], demand[i].second);
  }
  for (std::size_t i = 0; i < demand.size(); ++i) {
    const std::int32_t students = demand[i].first;
    // The first lesson of a given size already has the sum over all its equals; a later one would
    // leave some out.
    if (i > 0 && demand[i - 1].first == students) continue;
    const std::int64_t required = slots_from[i];
    const auto fitting = std::ranges::count_if(
        general_capacities, [&](std::int32_t capacity) { return capacity >= students; });
    const std::int64_t available = multiply_saturating(context.class_slot_count, fitting);
    const std::int64_t excess = add_saturating(required, -available);
    // Starting from 0, a size that just fits is no issue, and on a tie the smaller size stays.
    if (excess > worst_excess) {
      worst_excess = excess;
      worst = Threshold{students, required, available};
    }
  }
  if (!worst) return {};
  ValidationIssue issue = make_issue("VALIDATION_ROOM_POOL_OVERSUBSCRIBED", std::nullopt);
  add_count(issue, "students", worst->students);
  add_count(issue, "required", worst->required);
  add_count(issue, "available", worst->available);
  return {std::move(issue)};
}

}  // namespace tessaryn::application
