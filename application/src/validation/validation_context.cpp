#include "application/src/validation/validation_context.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "application/src/validation/saturating_count.hpp"

namespace tessaryn::application {

using domain::EntityId;
using domain::GroupMember;
using domain::School;

namespace {

bool member_resolves(const School& school, const GroupMember& member) {
  return resolve_lesson(school, member).has_value();
}

std::vector<EntityId> activity_teacher_ids(const School& school,
                                           const domain::ComplementaryActivity& activity) {
  if (const auto* specific = activity.participants.as_specific()) return specific->teacher_ids;
  std::vector<EntityId> ids;
  for (const auto& [id, teacher] : school.teachers_by_id()) ids.push_back(id);
  return ids;
}

}  // namespace

ValidationContext make_validation_context(const School& school) {
  ValidationContext context;
  context.school = &school;
  context.time_slots = school.schedule().time_slots();
  context.teachers = school.teachers();
  context.class_groups = school.class_groups();
  context.rooms = school.rooms();
  context.elective_blocks = school.elective_blocks();
  for (const auto* activity : school.complementary_activities()) {
    context.complementary_activities.push_back({activity_teacher_ids(school, *activity),
                                                activity->weekly_hours,
                                                activity->counts_as_teaching_load});
  }
  for (const auto* group : school.simultaneous_groups()) {
    ValidationContext::SimultaneousGroup kept{group->id, {}};
    for (const GroupMember& member : group->members) {
      if (member_resolves(school, member)) kept.members.push_back(member);
    }
    if (kept.members.size() >= 2) context.simultaneous_groups.push_back(std::move(kept));
  }
  for (const auto* group : school.follows_groups()) {
    if (member_resolves(school, group->before) && member_resolves(school, group->after)) {
      context.follows_groups.push_back(group);
    }
  }
  for (const auto& [key, level] : school.teacher_slot_avoidance_map()) {
    if (const auto* slot = school.find_time_slot(key.second)) {
      context.teacher_slot_avoidances.push_back({key.first, slot, level});
    }
  }
  for (const auto& block : school.class_group_slot_block_set()) {
    if (const auto* slot = school.find_time_slot(block.time_slot_id)) {
      context.class_group_slot_blocks.push_back({block.class_group_id, slot});
    }
  }
  std::int64_t class_slots = 0;
  for (const auto* slot : context.time_slots) {
    if (slot->kind == domain::SlotKind::Class) ++class_slots;
  }
  context.class_slot_count = clamp_to_i32(class_slots);
  return context;
}

std::optional<ResolvedLesson> resolve_lesson(const School& school, const GroupMember& member) {
  if (const auto* requirement = member.as_requirement()) {
    const auto* group = school.find_class_group(requirement->class_group_id);
    if (group == nullptr) return std::nullopt;
    const auto* found = group->find_requirement(requirement->subject_id);
    if (found == nullptr) return std::nullopt;
    ResolvedLesson lesson{found->weekly_slots_required, &found->block_pattern, {}};
    if (found->teacher_id) lesson.teacher_ids.push_back(*found->teacher_id);
    if (found->co_teacher_id) lesson.teacher_ids.push_back(*found->co_teacher_id);
    return lesson;
  }
  const auto* block = school.find_elective_block(member.as_elective_block()->block_id);
  if (block == nullptr) return std::nullopt;
  ResolvedLesson lesson{block->weekly_slots_required, &block->block_pattern, {}};
  for (const auto& assignment : block->subject_assignments) {
    if (assignment.teacher_id) lesson.teacher_ids.push_back(*assignment.teacher_id);
    if (assignment.co_teacher_id) lesson.teacher_ids.push_back(*assignment.co_teacher_id);
  }
  return lesson;
}

ValidationIssue make_issue(std::string_view code, const std::optional<EntityId>& entity) {
  return ValidationIssue{std::string(code), entity, {}};
}

void add_count(ValidationIssue& issue, std::string_view key, std::int64_t value) {
  issue.add_count_param(std::string(key), clamp_to_i32(value));
}

std::optional<ValidationIssue> excess_issue(std::string_view code,
                                            const std::optional<EntityId>& entity,
                                            std::string_view demand_key, std::int64_t demand,
                                            std::string_view limit_key, std::int64_t limit) {
  if (demand <= limit) return std::nullopt;
  ValidationIssue issue = make_issue(code, entity);
  add_count(issue, demand_key, demand);
  add_count(issue, limit_key, limit);
  return issue;
}

std::int64_t teaching_slots(const ValidationContext& context, const EntityId& teacher_id) {
  std::int64_t slots = 0;
  for (const auto* group : context.class_groups) {
    for (const auto& requirement : group->weekly_subject_requirements) {
      if (teaches(requirement, teacher_id)) {
        slots = add_saturating(slots, requirement.weekly_slots_required);
      }
    }
  }
  for (const auto* block : context.elective_blocks) {
    const auto taught = std::ranges::count_if(
        block->subject_assignments, [&](const auto& a) { return teaches(a, teacher_id); });
    slots = add_saturating(slots, multiply_saturating(taught, block->weekly_slots_required));
  }
  return slots;
}

std::map<domain::DayOfWeek, std::int32_t> class_slots_per_day(const ValidationContext& context) {
  std::map<domain::DayOfWeek, std::int32_t> per_day;
  for (const auto* slot : context.time_slots) {
    if (slot->kind == domain::SlotKind::Class) ++per_day[slot->day_of_week];
  }
  return per_day;
}

}  // namespace tessaryn::application
