/*
 * Builds a model that counts lessons per day instead of placing them in slots, which keeps it
 * small. For each requirement and elective block, add_series creates a count per usable day plus a
 * shortfall, and adds the counts to the loads of the groups and teachers concerned. Only when all
 * series are in does build() turn the loads into daily limits, because a load has to be complete
 * before it is bounded. The objective adds up the weighted shortfalls and the weighted use of
 * teachers' blocked periods.
 */
#include "optimizer/src/run/warm_up_model.hpp"

#include <algorithm>
#include <unordered_map>

#include "cp_sat/src/model/model_builder.hpp"
#include "optimizer/src/input/teacher_blocked_slots.hpp"
#include "optimizer/src/model/model_terms.hpp"
#include "optimizer/src/model/objective_weights.hpp"

namespace tessaryn::optimizer {
namespace {

using cp_sat::LinearExpr;
using cp_sat::ModelBuilder;
using DayLoads = std::unordered_map<EntityId, std::unordered_map<domain::DayOfWeek, LinearExpr>>;

// A slot counts only if none of the groups is blocked in it; with no groups every slot counts.
std::int64_t usable_slots(const std::vector<InputSlot>& slots, const SlotIdSet& blocked,
                          const std::vector<EntityId>& groups) {
  return std::ranges::count_if(slots, [&](const InputSlot& slot) {
    return std::ranges::none_of(groups, [&](const EntityId& group) {
      return blocked.contains({slot, group});
    });
  });
}

// A co-teacher who is the teacher is counted once, as in the main model.
void add_teacher_load(DayLoads& loads, const std::optional<EntityId>& teacher,
                      const std::optional<EntityId>& co_teacher, domain::DayOfWeek day, Literal x) {
  if (teacher) loads[*teacher][day].add_literal(x);
  if (co_teacher && co_teacher != teacher) loads[*co_teacher][day].add_literal(x);
}

// Good for a single build(), which moves the objective out. The input and the day list are held by
// reference and must outlive the object.
class BoundModel {
 public:
  BoundModel(const OptimizerInput& input, const DaySlotList& days)
      : input_(input), days_(days), teacher_blocked_(teacher_blocked_slots(input)) {
    for (const InputSlotBlock& block : input.class_group_slot_blocks) {
      group_blocked_.insert({block.slot, block.class_group_id});
    }
    const domain::SolverBalance levels =
        domain::clamp_objective_levels(input.rostering_objectives.solver_balance);
    // The optimum is a lower bound only while these weights do not exceed what the main model
    // charges for the same shortfall and blocked use.
    shortfall_weight_ = domain::objective_weight(levels.curriculum, 200000);
    blocked_weight_ = domain::objective_weight(levels.availability_blocks, 20000);
  }

  cp_sat::CpModelProto build() {
    for (const InputClassGroup& group : input_.class_groups) {
      for (const auto& requirement : group.weekly_subject_requirements) {
        if (requirement.weekly_slots_required <= 0) continue;
        add_series(requirement.weekly_slots_required, {group.id},
                   [&](domain::DayOfWeek day, Literal x) {
                     add_teacher_load(teacher_loads_, requirement.teacher_id,
                                      requirement.co_teacher_id, day, x);
                   });
      }
    }
    for (const InputElectiveBlock& block : input_.elective_blocks) {
      if (block.weekly_slots <= 0) continue;
      const std::vector<EntityId> participants(block.participant_ids.begin(),
                                               block.participant_ids.end());
      // The block has one count per day, which loads each participating group and the teachers of
      // each assignment together.
      add_series(block.weekly_slots, participants, [&](domain::DayOfWeek day, Literal x) {
        for (const auto& assignment : block.subject_assignments) {
          add_teacher_load(teacher_loads_, assignment.teacher_id, assignment.co_teacher_id, day, x);
        }
      });
    }
    // Walks the input's list rather than the load map, whose unordered iteration would leave the
    // order of the constraints unspecified.
    for (const InputClassGroup& group : input_.class_groups) {
      const auto loads = group_loads_.find(group.id);
      if (loads == group_loads_.end()) continue;
      for (const auto& [day, slots] : days_) {
        const auto load = loads->second.find(day);
        if (load == loads->second.end()) continue;
        // A group's blocked slots are closed outright, while a teacher's, further down, can be
        // used at a price.
        builder_.add_linear_constraint(load->second, ModelBuilder::kNoLowerBound,
                                       usable_slots(slots, group_blocked_, {group.id}));
      }
    }
    for (const InputTeacher& teacher : input_.teachers) {
      const auto loads = teacher_loads_.find(teacher.id);
      if (loads == teacher_loads_.end()) continue;
      for (const auto& [day, slots] : days_) {
        const auto load = loads->second.find(day);
        if (load == loads->second.end()) continue;
        const std::int64_t periods = static_cast<std::int64_t>(slots.size());
        const std::int64_t free = std::ranges::count_if(slots, [&](const InputSlot& slot) {
          return !teacher_blocked_.contains({slot, teacher.id});
        });
        builder_.add_linear_constraint(load->second, ModelBuilder::kNoLowerBound, periods);
        if (periods - free > 0) {
          // With 6 periods of which 2 are blocked, `used` goes up to 2 and load - used <= 4 must
          // hold: a load of 5 forces `used` to at least 1, which costs one blocked weight.
          const Literal used = builder_.new_int_var(periods - free);
          LinearExpr beyond_free = load->second;
          beyond_free.add_expr(LinearExpr::from_weighted_literal(used, -1));
          builder_.add_linear_constraint(std::move(beyond_free), ModelBuilder::kNoLowerBound, free);
          objective_.add_expr(LinearExpr::from_weighted_literal(used, blocked_weight_));
        }
      }
    }
    builder_.minimize(std::move(objective_));
    return builder_.model();
  }

 private:
  template <class AddTeachers>
  void add_series(std::int64_t weekly, const std::vector<EntityId>& groups,
                  AddTeachers add_teachers) {
    LinearExpr placed;
    std::int64_t holdable = 0;
    for (const auto& [day, slots] : days_) {
      const std::int64_t usable = usable_slots(slots, group_blocked_, groups);
      if (usable == 0) continue;
      // The Literal here names an integer count, not a yes or no: 5 weekly lessons on a day with 3
      // usable slots give a count of at most 3.
      const Literal x = builder_.new_int_var(std::min(weekly, usable));
      holdable += std::min(weekly, usable);
      placed.add_literal(x);
      for (const EntityId& group : groups) group_loads_[group][day].add_literal(x);
      add_teachers(day, x);
    }
    // Lessons beyond what the days can hold are missing in every week; the main model leaves
    // them out of its penalty the same way.
    holdable = weekly <= kMinutesOfAWeek ? weekly : std::min(holdable, weekly);
    const Literal shortfall = builder_.new_int_var(holdable);
    placed.add_literal(shortfall);
    // An equality, so that a lesson not given to a day has to show up in the shortfall and be paid
    // for.
    builder_.add_linear_constraint(std::move(placed), holdable, holdable);
    objective_.add_expr(LinearExpr::from_weighted_literal(shortfall, shortfall_weight_));
  }

  const OptimizerInput& input_;
  const DaySlotList& days_;
  SlotIdSet group_blocked_;
  const SlotIdSet teacher_blocked_;
  std::int64_t shortfall_weight_ = 0;
  std::int64_t blocked_weight_ = 0;
  ModelBuilder builder_;
  LinearExpr objective_;
  DayLoads group_loads_;
  DayLoads teacher_loads_;
};

}  // namespace

// Keeps the index's own day order and copies its entries, so the list does not depend on the index
// afterwards.
DaySlotList day_slot_lists(const DayIndex& index) { return {index.begin(), index.end()}; }

cp_sat::CpModelProto warm_up_bound_model(const OptimizerInput& input, const DaySlotList& days) {
  return BoundModel(input, days).build();
}

}  // namespace tessaryn::optimizer
