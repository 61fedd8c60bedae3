/*
 * Maintains teachers_ together with the teachers' on-call counts and their avoidances of time
 * slots. Id cards pass through check_teacher_id_card on creation and on change, so stored cards
 * are trimmed, bounded in length and unique. Avoidances live in a separate map keyed by teacher
 * and slot, which is why removing a teacher or a time slot has to clear entries there too.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "domain/src/school/collection_views.hpp"
#include "domain/src/school/drop_teacher.hpp"
#include "domain/src/school/school.hpp"
#include "domain/src/values/unicode_text.hpp"

namespace tessaryn::domain {
namespace {

using enum DomainError::Kind;

// Counted in code points after trimming, not in bytes, so accented letters do not use up the limit
// faster. A card of 32 is accepted, one of 33 refused.
constexpr std::size_t kMaxIdCardLength = 32;

}  // namespace

// Returns the trimmed card as an owned string for the caller to store. except names a teacher to
// leave out of the duplicate search and is empty when a teacher is being added.
std::expected<std::string, DomainError> School::check_teacher_id_card(
    std::string_view id_card, const std::optional<EntityId>& except) const {
  const std::string_view trimmed = trim_white_space(id_card);
  const std::size_t length = code_point_count(trimmed);
  if (length == 0 || length > kMaxIdCardLength) return domain_error(InvalidTeacherIdCard);
  for (const auto& [id, teacher] : teachers_) {
    if (except && id == *except) continue;
    // An exact comparison suffices because stored cards were trimmed by this same method: " X1 "
    // clashes with a stored "X1".
    if (teacher.id_card == trimmed) return domain_error(DuplicatedTeacherIdCard);
  }
  return std::string(trimmed);
}

DomainResult School::add_teacher(const EntityId& id, std::string_view id_card,
                                 std::string full_name) {
  if (teachers_.contains(id)) return domain_error(DuplicatedTeacher);
  auto checked = check_teacher_id_card(id_card, std::nullopt);
  if (!checked) return std::unexpected(checked.error());
  // A new teacher starts with no department and no on-call counts; those are set through their own
  // methods.
  teachers_[id] = Teacher{id, std::move(*checked), std::move(full_name), std::nullopt, {}};
  return {};
}

DomainResult School::rename_teacher(const EntityId& id, std::string full_name) {
  Teacher* teacher = find_in(teachers_, id);
  if (teacher == nullptr) return domain_error(TeacherNotFound);
  teacher->full_name = std::move(full_name);
  return {};
}

DomainResult School::set_teacher_id_card(const EntityId& id, std::string_view id_card) {
  Teacher* teacher = find_in(teachers_, id);
  if (teacher == nullptr) return domain_error(TeacherNotFound);
  // The teacher's own id is excepted, so saving an unchanged card is not reported as a duplicate.
  auto checked = check_teacher_id_card(id_card, id);
  if (!checked) return std::unexpected(checked.error());
  teacher->id_card = std::move(*checked);
  return {};
}

DomainResult School::set_teacher_department(const EntityId& id,
                                            const std::optional<EntityId>& department_id) {
  // No department is a valid choice and clears the present one, so existence is tested only when
  // an id is given.
  if (department_id && !departments_.contains(*department_id)) {
    return domain_error(DepartmentNotFound);
  }
  Teacher* teacher = find_in(teachers_, id);
  if (teacher == nullptr) return domain_error(TeacherNotFound);
  teacher->department_id = department_id;
  return {};
}

DomainResult School::set_teacher_turn_on_call(const EntityId& teacher_id, const EntityId& turn_id,
                                              std::int32_t count) {
  if (count < 0) return domain_error(InvalidTeacherWeeklyOnCall);
  if (!turns_.contains(turn_id)) return domain_error(TurnNotFound);
  Teacher* teacher = find_in(teachers_, teacher_id);
  if (teacher == nullptr) return domain_error(TeacherNotFound);
  // Zero removes the entry instead of storing it, so the map holds positive counts only and a
  // missing turn means no on-call duty.
  if (count > 0) {
    teacher->on_call_by_turn[turn_id] = count;
  } else {
    teacher->on_call_by_turn.erase(turn_id);
  }
  return {};
}

// Once the teacher is erased, the remaining steps take the id out of requirements, elective
// assignments, avoidances and activities, so that none of them refers to a teacher who is gone.
DomainResult School::remove_teacher(const EntityId& id) {
  if (teachers_.erase(id) == 0) return domain_error(TeacherNotFound);
  for (auto& [class_group_id, class_group] : class_groups_) {
    for (WeeklySubjectRequirement& requirement : class_group.weekly_subject_requirements) {
      drop_teacher(requirement, id);
    }
  }
  for (auto& [block_id, block] : electives_) {
    for (ElectiveSubjectAssignment& assignment : block.subject_assignments) {
      drop_teacher(assignment, id);
    }
  }
  // The key is a (teacher, time slot) pair and the slot may be anything, so the whole map is
  // scanned on the first half.
  std::erase_if(teacher_slot_avoidances_,
                [&](const auto& entry) { return entry.first.first == id; });
  for (auto& [activity_id, activity] : complementary_activities_) {
    // Participants are a variant, and only its Specific form has a teacher list to edit here.
    // Activities in another form are left alone.
    if (auto* specific =
            std::get_if<ComplementaryParticipants::Specific>(&activity.participants.value)) {
      std::erase(specific->teacher_ids, id);
    }
  }
  return {};
}

DomainResult School::set_teacher_slot_avoidance(const EntityId& teacher_id,
                                                const EntityId& time_slot_id,
                                                TeacherSlotAvoidanceLevel level) {
  if (!teachers_.contains(teacher_id)) return domain_error(TeacherNotFound);
  if (find_time_slot(time_slot_id) == nullptr) return domain_error(TimeSlotNotFound);
  teacher_slot_avoidances_[{teacher_id, time_slot_id}] = level;
  return {};
}

// Applies one level to many slots, or clears them when level is empty. An empty slot list succeeds
// and changes nothing.
DomainResult School::set_teacher_slot_avoidances(
    const EntityId& teacher_id, const std::vector<EntityId>& time_slot_ids,
    const std::optional<TeacherSlotAvoidanceLevel>& level) {
  if (!teachers_.contains(teacher_id)) return domain_error(TeacherNotFound);
  // A separate pass confirms all the slots before the first write, so one unknown id leaves the
  // avoidances untouched.
  for (const EntityId& slot_id : time_slot_ids) {
    if (find_time_slot(slot_id) == nullptr) return domain_error(TimeSlotNotFound);
  }
  for (const EntityId& slot_id : time_slot_ids) {
    if (level) {
      teacher_slot_avoidances_[{teacher_id, slot_id}] = *level;
    } else {
      teacher_slot_avoidances_.erase({teacher_id, slot_id});
    }
  }
  return {};
}

DomainResult School::clear_teacher_slot_avoidance(const EntityId& teacher_id,
                                                  const EntityId& time_slot_id) {
  if (!teachers_.contains(teacher_id)) return domain_error(TeacherNotFound);
  if (find_time_slot(time_slot_id) == nullptr) return domain_error(TimeSlotNotFound);
  // Clearing an avoidance that was never set also succeeds.
  teacher_slot_avoidances_.erase({teacher_id, time_slot_id});
  return {};
}

}  // namespace tessaryn::domain
