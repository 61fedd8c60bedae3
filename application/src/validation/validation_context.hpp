#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "optimizer/src/input/optimizer_input.hpp"
#include "roster/src/warnings/validation_issue.hpp"

namespace tessaryn::application {

using roster::ValidationIssue;

// What every rule reads: the optimizer's input, borrowed for the call, and the week's Class
// slots, the lessons one class group, teacher or room can hold.
struct ValidationContext {
  const optimizer::OptimizerInput& input;
  std::int32_t class_slot_count = 0;
};

ValidationContext make_validation_context(const optimizer::OptimizerInput& input);

// A requirement or elective block that a group member names, with its teachers in member
// order (a requirement's teacher then co-teacher; per assignment, teacher then co-teacher).
struct ResolvedLesson {
  std::int32_t weekly_slots;
  const domain::BlockPattern* pattern;
  std::vector<domain::EntityId> teacher_ids;
};
std::optional<ResolvedLesson> resolve_lesson(const optimizer::OptimizerInput& input,
                                             const domain::GroupMember& member);

// Whether the teacher is the requirement's (or assignment's) teacher or co-teacher.
template <typename Lesson>
bool teaches(const Lesson& lesson, const domain::EntityId& teacher_id) {
  return lesson.teacher_id == teacher_id || lesson.co_teacher_id == teacher_id;
}

// Count parameters are clamped to the signed 32-bit range.
ValidationIssue make_issue(std::string_view code, const std::optional<domain::EntityId>& entity);
void add_count(ValidationIssue& issue, std::string_view key, std::int64_t value);

// The issue when `demand` exceeds `limit`: both figures under their keys.
std::optional<ValidationIssue> excess_issue(std::string_view code,
                                            const std::optional<domain::EntityId>& entity,
                                            std::string_view demand_key, std::int64_t demand,
                                            std::string_view limit_key, std::int64_t limit);

// The weekly lessons a teacher gives: each requirement taught once, each elective block once
// per assignment taught.
std::int64_t teaching_slots(const optimizer::OptimizerInput& input,
                            const domain::EntityId& teacher_id);

// Class slots per day; a day without Class slots has no entry.
std::map<domain::DayOfWeek, std::int32_t> class_slots_per_day(
    const optimizer::OptimizerInput& input);

}  // namespace tessaryn::application
