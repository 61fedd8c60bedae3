/*
 * Checks whether teaching can be spread over the days and weeks as the rules demand: enough
 * lessons for a daily minimum, a weekly load within the maximum, and enough days for blocks of
 * fixed length. The first two do nothing unless their setting is enabled, and both pass its value
 * through effective_floor before judging the teachers one by one. The third gathers the teachers
 * and groups tied to a lesson and leaves the day arithmetic to fixed_blocks_day_shortfall, which
 * works on the input alone.
 */
#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>

#include "application/src/validation/saturating_count.hpp"
#include "application/src/validation/validation_rules.hpp"
#include "optimizer/src/model/day_index.hpp"

namespace tessaryn::application {

using domain::BlockPattern;
using domain::EntityId;
using domain::SlotKind;
using domain::TeacherSlotAvoidanceLevel;
using optimizer::OptimizerInput;

namespace {

// The runs of lessons a teacher gives in a week, summed up against the daily minimum m
// without listing them: a weekly count can be large.
class TeachingPieces {
 public:
  // The minimum must be at least 1, since coverable_days divides by it; effective_floor sees to
  // that.
  explicit TeachingPieces(std::int64_t minimum) : minimum_(minimum) {}

  // Adds `count` runs of `length` lessons. With a minimum of 3, runs of 4, 2, 2 and 1 give a total
  // of 9, one run that reaches the minimum and 5 pooled lessons, so coverable_days is 1 + 5 / 3 =
  // 2.
  void add(std::int64_t length, std::int64_t count) {
    // Zero or negative counts come from lessons that need no slots; they must not lower the sums.
    if (count <= 0) return;
    total_ = add_saturating(total_, multiply_saturating(length, count));
    if (length >= minimum_) {
      reaching_minimum_ = add_saturating(reaching_minimum_, count);
    } else {
      below_minimum_ = add_saturating(below_minimum_, multiply_saturating(length, count));
    }
  }
  // A fixed block stays whole and is one run. Without fixed blocks the weekly slots count as
  // single lessons that can be grouped freely, which favors the teacher.
  void add_pattern(const BlockPattern& pattern, std::int32_t weekly_slots) {
    if (const auto* fixed = pattern.as_fixed_blocks()) {
      for (std::uint8_t block : fixed->blocks) add(block, 1);
    } else {
      add(1, weekly_slots);
    }
  }

  std::int64_t total() const { return total_; }
  // Days the pieces can fill with the minimum: each long piece one, the short ones pooled.
  std::int64_t coverable_days() const {
    return add_saturating(reaching_minimum_, below_minimum_ / minimum_);
  }

 private:
  std::int64_t minimum_;
  std::int64_t total_ = 0;
  // A count of runs, whereas below_minimum_ is a sum of lessons; the two are not comparable.
  std::int64_t reaching_minimum_ = 0;
  std::int64_t below_minimum_ = 0;
};

bool takes_part(const optimizer::InputComplementaryActivity& activity, const EntityId& teacher_id) {
  return std::ranges::find(activity.teacher_ids, teacher_id) != activity.teacher_ids.end();
}

// Days whose Class slots, less the teacher's Blocked ones, still hold the minimum.
std::int64_t count_entries_meeting_minimum(
    const std::map<domain::DayOfWeek, std::int32_t>& per_day, const EntityId& teacher_id,
    std::int64_t minimum, const std::vector<optimizer::InputSlotAvoidance>& avoidances) {
  // Blocked slots are counted per day up front, so the count below needs just a look-up for each
  // day.
  std::map<domain::DayOfWeek, std::int64_t> blocked;
  for (const auto& avoidance : avoidances) {
    if (avoidance.teacher_id == teacher_id && avoidance.slot.kind == SlotKind::Class &&
        avoidance.level == TeacherSlotAvoidanceLevel::Blocked) {
      ++blocked[avoidance.slot.day_of_week];
    }
  }
  return std::ranges::count_if(per_day, [&](const auto& day) {
    // A day without blocked slots has no entry and loses nothing. With a minimum of 3, a day of 6
    // class slots with 4 blocked keeps 2 and is not counted.
    const auto found = blocked.find(day.first);
    return day.second - (found == blocked.end() ? 0 : found->second) >= minimum;
  });
}

// Sets the days on which the teacher could meet the minimum against the days the lessons can fill.
// With 5 such days and lessons for 2, the result is an issue; as many fillable days as counted
// ones, or more, is fine.
std::optional<ValidationIssue> check_teacher_daily_minimum(
    const OptimizerInput& input, const std::map<domain::DayOfWeek, std::int32_t>& per_day,
    std::int64_t minimum, const optimizer::InputTeacher& teacher) {
  const std::int64_t days =
      count_entries_meeting_minimum(per_day, teacher.id, minimum, input.teacher_slot_avoidances);
  TeachingPieces pieces(minimum);
  for (const auto& group : input.class_groups) {
    for (const auto& requirement : group.weekly_subject_requirements) {
      if (teaches(requirement, teacher.id)) {
        pieces.add_pattern(requirement.block_pattern, requirement.weekly_slots_required);
      }
    }
  }
  for (const auto& block : input.elective_blocks) {
    // any_of adds the block once, even if the teacher appears in several of its assignments.
    if (std::ranges::any_of(block.subject_assignments,
                            [&](const auto& a) { return teaches(a, teacher.id); })) {
      pieces.add_pattern(block.block_pattern, block.weekly_slots);
    }
  }
  for (const auto& activity : input.complementary_activities) {
    // An activity helps to reach the minimum only if it counts as teaching, and its hours are
    // single lessons.
    if (activity.counts_as_teaching_load && takes_part(activity, teacher.id)) {
      pieces.add(1, activity.weekly_hours);
    }
  }
  const std::int64_t coverable = pieces.coverable_days();
  if (coverable >= days) return std::nullopt;
  ValidationIssue issue = make_issue("VALIDATION_MIN_DAILY_TEACHING_UNREACHABLE", teacher.id);
  add_count(issue, "days", days);
  add_count(issue, "minimum", minimum);
  add_count(issue, "coverableDays", coverable);
  add_count(issue, "available", pieces.total());
  return issue;
}

// Adds up teaching, activities and on-call duty: 18 + 4 + 2 gives 24 to hold against the maximum.
// Unlike the daily minimum, the activity loop here ignores counts_as_teaching_load, because the
// hours are spent in school either way.
std::optional<ValidationIssue> check_teacher_weekly_in_school(
    const OptimizerInput& input, std::int64_t maximum, const optimizer::InputTeacher& teacher) {
  std::int64_t required = teaching_slots(input, teacher.id);
  for (const auto& activity : input.complementary_activities) {
    if (activity.weekly_hours > 0 && takes_part(activity, teacher.id)) {
      required = add_saturating(required, activity.weekly_hours);
    }
  }
  for (const auto& [turn_id, count] : teacher.on_call_by_turn) {
    if (count > 0) required = add_saturating(required, count);
  }
  return excess_issue("VALIDATION_MAX_WEEKLY_IN_SCHOOL_EXCEEDED", teacher.id, "required", required,
                      "maximum", maximum);
}

// Empty both when the pattern has no fixed blocks and when the days suffice. The issue carries the
// entity alone, so a caller that needs more detail adds it to the result.
std::optional<ValidationIssue> fixed_blocks_issue(const OptimizerInput& input,
                                                  const EntityId& entity,
                                                  const BlockPattern& pattern,
                                                  const std::set<EntityId>& teacher_ids,
                                                  const std::set<EntityId>& class_group_ids) {
  const auto* fixed = pattern.as_fixed_blocks();
  if (fixed == nullptr) return std::nullopt;
  const auto shortfall =
      fixed_blocks_day_shortfall(input, fixed->blocks, teacher_ids, class_group_ids);
  if (!shortfall) return std::nullopt;
  ValidationIssue issue = make_issue("VALIDATION_FIXED_BLOCKS_DAYS_UNREACHABLE", entity);
  add_count(issue, "needed", shortfall->needed);
  add_count(issue, "available", shortfall->available);
  add_count(issue, "runLength", shortfall->run_length);
  return issue;
}

// Serves requirements and elective assignments alike, as both have the two optional teacher
// fields. The set drops repeated teachers.
template <typename Lesson>
void insert_teachers(std::set<EntityId>& ids, const Lesson& lesson) {
  if (lesson.teacher_id) ids.insert(*lesson.teacher_id);
  if (lesson.co_teacher_id) ids.insert(*lesson.co_teacher_id);
}

// Values below 2, negative ones included, become 1: 0 gives 1 and 5 stays 5.
std::int64_t effective_floor(std::int32_t value) { return value >= 2 ? value : 1; }

}  // namespace

std::vector<ValidationIssue> check_min_daily_teaching(const ValidationContext& context) {
  const auto& input = context.input;
  const auto& setting = input.rostering_objectives.min_daily_teaching_slots;
  if (!setting.enabled) return {};
  const std::int64_t minimum = effective_floor(setting.minimum);
  // The same for all teachers, so it is computed once; their blocked slots are taken off later.
  const auto per_day = class_slots_per_day(input);
  std::vector<ValidationIssue> issues;
  for (const auto& teacher : input.teachers) {
    if (auto issue = check_teacher_daily_minimum(input, per_day, minimum, teacher)) {
      issues.push_back(std::move(*issue));
    }
  }
  return issues;
}

// The maximum is also at least 1, so a setting of 0 still allows one slot a week.
std::vector<ValidationIssue> check_max_weekly_in_school(const ValidationContext& context) {
  const auto& input = context.input;
  const auto& setting = input.rostering_objectives.max_weekly_in_school_slots;
  if (!setting.enabled) return {};
  const std::int64_t maximum = effective_floor(setting.maximum);
  std::vector<ValidationIssue> issues;
  for (const auto& teacher : input.teachers) {
    if (auto issue = check_teacher_weekly_in_school(input, maximum, teacher)) {
      issues.push_back(std::move(*issue));
    }
  }
  return issues;
}

std::vector<ValidationIssue> check_fixed_blocks_days(const ValidationContext& context) {
  const auto& input = context.input;
  std::vector<ValidationIssue> issues;
  for (const auto& group : input.class_groups) {
    for (const auto& requirement : group.weekly_subject_requirements) {
      std::set<EntityId> teachers;
      insert_teachers(teachers, requirement);
      if (auto issue = fixed_blocks_issue(input, group.id, requirement.block_pattern, teachers,
                                          {group.id})) {
        // The issue names the group, which can have several requirements, so the subject tells
        // which one is meant.
        issue->add_id_param("subjectId", requirement.subject_id);
        issues.push_back(std::move(*issue));
      }
    }
  }
  for (const auto& block : input.elective_blocks) {
    std::set<EntityId> teachers;
    // One set for the whole block: a slot blocked for any of its teachers or participating groups
    // is lost to the block.
    for (const auto& assignment : block.subject_assignments) insert_teachers(teachers, assignment);
    if (auto issue =
            fixed_blocks_issue(input, block.id, block.block_pattern, teachers,
                               {block.participant_ids.begin(), block.participant_ids.end()})) {
      issues.push_back(std::move(*issue));
    }
  }
  return issues;
}

// Gives each block a day of its own and tests, for each length k, whether enough days have a free
// run of k slots. Blocks 3, 2, 2 and daily longest runs 4, 2, 1 pass k = 1 with 3 against 3, but
// at k = 2 three blocks meet two days, so the result is {3, 2, 2}.
std::optional<DayShortfall> fixed_blocks_day_shortfall(const OptimizerInput& input,
                                                       const std::vector<std::uint8_t>& blocks,
                                                       const std::set<EntityId>& teacher_ids,
                                                       const std::set<EntityId>& class_group_ids) {
  // Nothing to place, and the maximum taken further down needs a non-empty list.
  if (blocks.empty()) return std::nullopt;
  std::unordered_set<optimizer::InputSlot, optimizer::InputSlotHash> unusable;
  for (const auto& avoidance : input.teacher_slot_avoidances) {
    // Only Blocked rules a slot out; weaker levels leave it usable.
    if (avoidance.level == TeacherSlotAvoidanceLevel::Blocked &&
        teacher_ids.contains(avoidance.teacher_id)) {
      unusable.insert(avoidance.slot);
    }
  }
  for (const auto& block : input.class_group_slot_blocks) {
    if (class_group_ids.contains(block.class_group_id)) unusable.insert(block.slot);
  }
  std::vector<std::int64_t> runs;
  for (const auto& [day, slots] : optimizer::class_slots_by_day(input)) {
    std::int64_t longest = 0;
    std::int64_t current = 0;
    for (const auto& slot : slots) {
      // An unusable slot ends the run: two free, one blocked, one free gives 2. This relies on the
      // slots of a day being listed in their order.
      current = unusable.contains(slot) ? 0 : current + 1;
      longest = std::max(longest, current);
    }
    // Days without a usable slot are left out, so at k = 1 the size of runs is the number of
    // usable days.
    if (longest > 0) runs.push_back(longest);
  }
  const std::int32_t longest_block = std::ranges::max(blocks);
  // Goes up from 1 and stops at the first shortage, so the reported run length is the smallest one
  // that fails.
  for (std::int32_t k = 1; k <= longest_block; ++k) {
    const auto needed = std::ranges::count_if(blocks, [&](std::uint8_t b) { return b >= k; });
    const auto available = std::ranges::count_if(runs, [&](std::int64_t run) { return run >= k; });
    if (needed > available) return DayShortfall{needed, available, k};
  }
  return std::nullopt;
}

}  // namespace tessaryn::application
