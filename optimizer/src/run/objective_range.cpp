/*
 * Estimates the span of the preference objective from the input alone, before any solving. It sums
 * weekly lessons per teacher, then prices them under the enabled objectives: load balancing adds
 * to both ends, while compact days add only to the worst end. Sums and products saturate, so huge
 * inputs cannot overflow.
 */
#include "optimizer/src/run/objective_range.hpp"

#include <algorithm>
#include <unordered_map>

#include "optimizer/src/model/day_index.hpp"
#include "optimizer/src/model/objective_weights.hpp"
#include "optimizer/src/model/saturating.hpp"

namespace tessaryn::optimizer {
namespace {

// A co-teacher who is the teacher counts once, as in the model.
void add_load(std::unordered_map<EntityId, std::int64_t>& loads,
              const std::optional<EntityId>& teacher, const std::optional<EntityId>& co_teacher,
              std::int64_t lessons) {
  if (teacher) loads[*teacher] = saturating_add(loads[*teacher], lessons);
  // Comparing the optionals also lets a co-teacher count when no teacher is set.
  if (co_teacher && co_teacher != teacher)
    loads[*co_teacher] = saturating_add(loads[*co_teacher], lessons);
}

}  // namespace

ObjectiveRange objective_range(const OptimizerInput& input) {
  const DayIndex days = class_slots_by_day(input);
  const std::int64_t day_count = static_cast<std::int64_t>(days.size());
  std::int64_t most_periods = 0;
  for (const auto& [day, slots] : days)
    most_periods = std::max<std::int64_t>(most_periods, slots.size());

  std::unordered_map<EntityId, std::int64_t> loads;
  for (const InputClassGroup& group : input.class_groups) {
    for (const auto& requirement : group.weekly_subject_requirements) {
      add_load(loads, requirement.teacher_id, requirement.co_teacher_id,
               requirement.weekly_slots_required);
    }
  }
  for (const InputElectiveBlock& block : input.elective_blocks) {
    for (const auto& assignment : block.subject_assignments) {
      add_load(loads, assignment.teacher_id, assignment.co_teacher_id, block.weekly_slots);
    }
  }
  for (const InputComplementaryActivity& activity : input.complementary_activities) {
    if (!activity.counts_as_teaching_load) continue;
    for (const EntityId& teacher : activity.teacher_ids) {
      loads[teacher] = saturating_add(loads[teacher], activity.weekly_hours);
    }
  }

  const auto& objectives = input.rostering_objectives;
  // Balancing needs at least two days to spread lessons over; this also keeps the division by
  // day_count below from dividing by zero.
  const bool balance =
      objectives.balance_teacher_load.enabled && day_count >= 2 && most_periods > 0;
  std::int64_t ideal = 0;
  std::int64_t worst = 0;
  for (const auto& [teacher, load] : loads) {
    if (load <= 0) continue;
    if (balance) {
      // Rounds load over days up: 11 lessons on 5 days give 10 / 5 + 1 = 3 on the busiest day, and
      // 10 lessons give 9 / 5 + 1 = 2.
      ideal = saturating_add(ideal, saturating_mul(kLoadBalanceWeight, (load - 1) / day_count + 1));
      // At worst all lessons fall on one day, capped by the longest day: 11 lessons with 6 periods
      // count as 6.
      worst =
          saturating_add(worst, saturating_mul(kLoadBalanceWeight, std::min(most_periods, load)));
    }
    if (objectives.compact_teacher_days.enabled) {
      // Charges one weight per lesson, so the bound grows with the load and needs no layout of the
      // week.
      worst = saturating_add(worst, saturating_mul(kCompactDaysWeight, load));
    }
  }
  if (objectives.compact_group_days.enabled) {
    for (const InputClassGroup& group : input.class_groups) {
      std::int64_t lessons = 0;
      for (const auto& requirement : group.weekly_subject_requirements) {
        // A negative requirement counts as zero, so it cannot reduce the group's total.
        lessons = saturating_add(lessons, std::max(requirement.weekly_slots_required, 0));
      }
      for (const InputElectiveBlock& block : input.elective_blocks) {
        // A block's weekly slots count once for each participating group, however many subjects it
        // offers.
        if (block.participant_ids.contains(group.id)) {
          lessons = saturating_add(lessons, std::max(block.weekly_slots, 0));
        }
      }
      worst = saturating_add(worst, saturating_mul(kCompactDaysWeight, lessons));
    }
  }
  return {static_cast<double>(ideal), static_cast<double>(worst)};
}

}  // namespace tessaryn::optimizer
