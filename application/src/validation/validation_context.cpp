/*
 * Provides the lookups, sums and issue builders that validation rules share. Group members are
 * resolved by searching the input, and the results point back into it, so the input must outlive
 * them. Sums are kept in saturating 64-bit form and narrowed to 32 bits when they are written into
 * an issue or the context.
 */
#include "application/src/validation/validation_context.hpp"

#include <algorithm>
#include <string>

#include "application/src/validation/saturating_count.hpp"

namespace tessaryn::application {

using domain::EntityId;
using domain::GroupMember;
using optimizer::OptimizerInput;

namespace {

// Works for requirements and subject assignments alike, as both carry the two optional teacher
// fields. Duplicates are kept, which lets a caller notice a repeated teacher.
template <typename Lesson>
void append_teachers(std::vector<EntityId>& ids, const Lesson& lesson) {
  if (lesson.teacher_id) ids.push_back(*lesson.teacher_id);
  if (lesson.co_teacher_id) ids.push_back(*lesson.co_teacher_id);
}

}  // namespace

ValidationContext make_validation_context(const OptimizerInput& input) {
  const auto class_slots =
      std::ranges::count(input.time_slots, domain::SlotKind::Class, &optimizer::InputSlot::kind);
  // The context stores a reference to `input`, not a copy.
  return ValidationContext{input, clamp_to_i32(class_slots)};
}

std::optional<ResolvedLesson> resolve_lesson(const OptimizerInput& input,
                                             const GroupMember& member) {
  // Finding the class group is not enough: the subject must also be among its requirements,
  // otherwise the member resolves to nothing.
  if (const auto* requirement = member.as_requirement()) {
    const auto group = std::ranges::find(input.class_groups, requirement->class_group_id,
                                         &optimizer::InputClassGroup::id);
    if (group == input.class_groups.end()) return std::nullopt;
    const auto found =
        std::ranges::find(group->weekly_subject_requirements, requirement->subject_id,
                          &domain::WeeklySubjectRequirement::subject_id);
    if (found == group->weekly_subject_requirements.end()) return std::nullopt;
    // `pattern` is the address of the input's own block pattern, so it stays valid just as long as
    // the input does.
    ResolvedLesson lesson{found->weekly_slots_required, &found->block_pattern, {}};
    append_teachers(lesson.teacher_ids, *found);
    return lesson;
  }
  // A member that is not a requirement is taken to be an elective block, and its pointer is used
  // without a test.
  const auto block = std::ranges::find(input.elective_blocks, member.as_elective_block()->block_id,
                                       &optimizer::InputElectiveBlock::id);
  if (block == input.elective_blocks.end()) return std::nullopt;
  ResolvedLesson lesson{block->weekly_slots, &block->block_pattern, {}};
  for (const auto& assignment : block->subject_assignments) {
    append_teachers(lesson.teacher_ids, assignment);
  }
  return lesson;
}

ValidationIssue make_issue(std::string_view code, const std::optional<EntityId>& entity) {
  return ValidationIssue{std::string(code), entity, {}};
}

// Clamping here keeps callers free to count in 64 bits; 3000000000 is shown as 2147483647.
void add_count(ValidationIssue& issue, std::string_view key, std::int64_t value) {
  issue.add_count_param(std::string(key), clamp_to_i32(value));
}

std::optional<ValidationIssue> excess_issue(std::string_view code,
                                            const std::optional<EntityId>& entity,
                                            std::string_view demand_key, std::int64_t demand,
                                            std::string_view limit_key, std::int64_t limit) {
  // Meeting the limit exactly is no excess. The comparison uses the full 64-bit values, before
  // either is clamped for display.
  if (demand <= limit) return std::nullopt;
  ValidationIssue issue = make_issue(code, entity);
  add_count(issue, demand_key, demand);
  add_count(issue, limit_key, limit);
  return issue;
}

std::int64_t teaching_slots(const OptimizerInput& input, const EntityId& teacher_id) {
  std::int64_t slots = 0;
  for (const auto& group : input.class_groups) {
    for (const auto& requirement : group.weekly_subject_requirements) {
      if (teaches(requirement, teacher_id)) {
        slots = add_saturating(slots, requirement.weekly_slots_required);
      }
    }
  }
  for (const auto& block : input.elective_blocks) {
    // Counts assignments, not roles: being both teacher and co-teacher of one assignment counts
    // once. Teaching 2 assignments of a block with 3 weekly slots adds 2 * 3 = 6.
    const auto taught = std::ranges::count_if(
        block.subject_assignments, [&](const auto& a) { return teaches(a, teacher_id); });
    slots = add_saturating(slots, multiply_saturating(taught, block.weekly_slots));
  }
  return slots;
}

std::map<domain::DayOfWeek, std::int32_t> class_slots_per_day(const OptimizerInput& input) {
  std::map<domain::DayOfWeek, std::int32_t> per_day;
  for (const auto& slot : input.time_slots) {
    // A day's first Class slot creates its entry at 0 before the increment.
    if (slot.kind == domain::SlotKind::Class) ++per_day[slot.day_of_week];
  }
  return per_day;
}

}  // namespace tessaryn::application
