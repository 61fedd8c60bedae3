/*
 * Recomputes in plain arithmetic what a finished solution would pay for the preferences, without
 * adding variables or constraints. It starts from the terms the model's preference objective
 * already holds, then adds idle periods, busiest days and avoided slots as counted from the
 * solution values. The conditions and weights must stay in step with the rules that build these
 * preferences into a model, or the two costs stop being comparable. The model must not already
 * contain those preferences, since they would be counted twice.
 */
#include "optimizer/src/model/preference_cost.hpp"

#include <algorithm>

#include "optimizer/src/model/day_index.hpp"
#include "optimizer/src/model/objective_weights.hpp"
#include "optimizer/src/model/saturating.hpp"

namespace tessaryn::optimizer {
namespace {

using Values = std::span<const std::int64_t>;

// Number of true literals for the entity in the slot; a slot with no map entry counts as idle.
std::int64_t busy_count(const SlotIdMap<std::vector<Literal>>& busy_map, const InputSlot& slot,
                        const EntityId& entity, Values values) {
  const auto found = busy_map.find({slot, entity});
  if (found == busy_map.end()) return 0;
  std::int64_t count = 0;
  for (Literal literal : found->second) count += cp_sat::literal_value(literal, values);
  return count;
}

// The idle periods of each entity's days between its first and last busy period.
template <class Entity>
std::int64_t gaps(const DayIndex& days, const std::vector<Entity>& entities,
                  const SlotIdMap<std::vector<Literal>>& busy_map, Values values) {
  std::int64_t total = 0;
  for (const Entity& entity : entities) {
    for (const auto& [day, periods] : days) {
      std::optional<std::size_t> first;
      std::int64_t idle_since_busy = 0;
      for (std::size_t p = 0; p < periods.size(); ++p) {
        // Idle periods are only held back here, because they become a gap only if a busy period
        // follows. Those before the first busy period are not counted.
        if (busy_count(busy_map, periods[p], entity.id, values) == 0) {
          if (first) ++idle_since_busy;
          continue;
        }
        // Busy, idle, idle, busy, idle adds 2: the pair is settled at the second busy period, and
        // the last idle one is dropped when the day ends.
        if (first) total += idle_since_busy;
        first = first.value_or(p);
        idle_since_busy = 0;
      }
    }
  }
  return total;
}

// Each teacher's busiest day, for the teachers who can be busy on two days or more.
std::int64_t busiest_days(const DayIndex& days, const OptimizerInput& input,
                          const TimetableVars& vars, Values values) {
  std::int64_t total = 0;
  for (const InputTeacher& teacher : input.teachers) {
    // Counts days on which the teacher could be busy, whatever the solution chose. The load
    // balance rule creates a maximum only for teachers with two such days, so others must cost
    // nothing here too.
    int days_with_literals = 0;
    std::int64_t busiest = 0;
    for (const auto& [day, periods] : days) {
      bool has_literals = false;
      std::int64_t busy = 0;
      for (const InputSlot& slot : periods) {
        const auto found = vars.teacher_slot_literals.find({slot, teacher.id});
        if (found == vars.teacher_slot_literals.end() || found->second.empty()) continue;
        has_literals = true;
        busy += busy_count(vars.teacher_slot_literals, slot, teacher.id, values);
      }
      if (has_literals) ++days_with_literals;
      busiest = std::max(busiest, busy);
    }
    if (days_with_literals >= 2) total += busiest;
  }
  return total;
}

}  // namespace

std::int64_t preference_cost(const OptimizerInput& input, const TimetableModel& model,
                             std::span<const std::int64_t> values) {
  const cp_sat::LinearExpr& held = model.preference_objective;
  // The constant belongs to the objective but is in none of its terms.
  std::int64_t cost = held.constant();
  for (std::size_t term = 0; term < held.size(); ++term) {
    // Each term's variable number directly indexes `values`, which must therefore cover the
    // model's variables.
    cost = saturating_add(
        cost,
        saturating_mul(held.coeffs()[term], values[static_cast<std::size_t>(held.vars()[term])]));
  }
  const auto& objectives = input.rostering_objectives;
  const DayIndex days = class_slots_by_day(input);
  if (objectives.compact_teacher_days.enabled) {
    cost +=
        kCompactDaysWeight * gaps(days, input.teachers, model.vars.teacher_slot_literals, values);
  }
  if (objectives.compact_group_days.enabled) {
    cost +=
        kCompactDaysWeight * gaps(days, input.class_groups, model.vars.group_slot_literals, values);
  }
  // With a single day there is nothing to balance, and the model adds no maximum either.
  if (objectives.balance_teacher_load.enabled && days.size() > 1) {
    cost += kLoadBalanceWeight * busiest_days(days, input, model.vars, values);
  }
  for (const InputSlotAvoidance& avoidance : input.teacher_slot_avoidances) {
    // Blocked avoidances get weight 0, matching their omission from the wishes.
    const std::int64_t weight =
        avoidance.level == domain::TeacherSlotAvoidanceLevel::Soft     ? kSoftAvoidanceWeight
        : avoidance.level == domain::TeacherSlotAvoidanceLevel::Strong ? kStrongAvoidanceWeight
                                                                       : 0;
    cost += weight * busy_count(model.vars.teacher_slot_literals, avoidance.slot,
                                avoidance.teacher_id, values);
  }
  return cost;
}

}  // namespace tessaryn::optimizer
