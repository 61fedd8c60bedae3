#include "optimizer/src/model/strict_rules.hpp"

#include <algorithm>
#include <unordered_map>

#include "optimizer/src/model/saturating.hpp"

namespace tessaryn::optimizer {
namespace {

using cp_sat::LinearExpr;
using cp_sat::ModelBuilder;

// An entity whose lessons leave at most this many of its usable slots free gets the rows of
// its busy slots; the measured sweet spot on tight real schools (more rows cost more than they
// prune).
constexpr std::int64_t kNearlyFullSlack = 3;

using Loads = std::unordered_map<EntityId, std::int64_t>;

std::int64_t lessons(std::int32_t weekly) { return std::max<std::int64_t>(weekly, 0); }

// The lessons that must sit in a slot of each class group's week.
Loads class_group_loads(const OptimizerInput& input) {
  Loads loads;
  for (const InputClassGroup& group : input.class_groups) {
    std::int64_t& load = loads[group.id];
    for (const auto& requirement : group.weekly_subject_requirements) {
      load = saturating_add(load, lessons(requirement.weekly_slots_required));
    }
  }
  for (const InputElectiveBlock& block : input.elective_blocks) {
    for (const EntityId& participant : block.participant_ids) {
      loads[participant] = saturating_add(loads[participant], lessons(block.weekly_slots));
    }
  }
  return loads;
}

// The fewest slots in which each teacher teaches: the lessons of the requirements and elective
// subjects the teacher teaches or co-teaches. A block subject that more than one assignment
// names is taught by any of them and counts for none.
Loads teacher_loads(const OptimizerInput& input) {
  Loads loads;
  const auto add = [&](const std::optional<EntityId>& teacher,
                       const std::optional<EntityId>& co_teacher, std::int64_t count) {
    if (teacher) loads[*teacher] = saturating_add(loads[*teacher], count);
    if (co_teacher && co_teacher != teacher) {
      loads[*co_teacher] = saturating_add(loads[*co_teacher], count);
    }
  };
  for (const InputClassGroup& group : input.class_groups) {
    for (const auto& requirement : group.weekly_subject_requirements) {
      add(requirement.teacher_id, requirement.co_teacher_id,
          lessons(requirement.weekly_slots_required));
    }
  }
  for (const InputElectiveBlock& block : input.elective_blocks) {
    for (const auto& assignment : block.subject_assignments) {
      const auto same_subject = std::ranges::count(block.subject_assignments, assignment.subject_id,
                                                   &domain::ElectiveSubjectAssignment::subject_id);
      if (same_subject == 1) {
        add(assignment.teacher_id, assignment.co_teacher_id, lessons(block.weekly_slots));
      }
    }
  }
  return loads;
}

// For each entity with `load` lessons over the slots where the map has literals for it: when
// they fill every slot, each slot is busy; when they leave a few free, a busy indicator per slot
// (the slot's literals sum to it, at most one being true) and at least `load` of them true.
void add_busy_slot_rows(ModelBuilder& model, const SlotIdMap<std::vector<Literal>>& slot_map,
                        const Loads& loads, const SlotIdSet& unusable) {
  std::unordered_map<EntityId, std::vector<const std::vector<Literal>*>> usable;
  for (const auto& [key, literals] : slot_map) {
    if (!literals.empty() && !unusable.contains(key)) usable[key.second].push_back(&literals);
  }
  for (auto& [entity, slots] : usable) {
    const auto found = loads.find(entity);
    if (found == loads.end()) continue;
    const std::int64_t load = found->second;
    const auto count = static_cast<std::int64_t>(slots.size());
    if (load < count - kNearlyFullSlack) continue;
    // The map's order is random; the rows come in the literals' order.
    std::ranges::sort(slots, {},
                      [](const std::vector<Literal>* literals) { return literals->front(); });
    if (load >= count) {
      for (const std::vector<Literal>* literals : slots) {
        LinearExpr busy;
        for (Literal literal : *literals) busy.add_literal(literal);
        model.add_linear_constraint(std::move(busy), 1, ModelBuilder::kNoUpperBound);
      }
      continue;
    }
    LinearExpr busy_slots;
    for (const std::vector<Literal>* literals : slots) {
      const Literal busy = model.new_bool_var();
      LinearExpr held;
      for (Literal literal : *literals) held.add_literal(literal);
      held.add_expr(LinearExpr::from_weighted_literal(busy, -1));
      model.add_linear_constraint(std::move(held), 0, 0);
      busy_slots.add_literal(busy);
    }
    model.add_linear_constraint(std::move(busy_slots), load, ModelBuilder::kNoUpperBound);
  }
}

}  // namespace

bool hold_every_rule(TimetableModel& model, const OptimizerInput& input) {
  if (std::ranges::any_of(model.relaxations,
                          [](const Relaxation& r) { return r.beyond_week() > 0; })) {
    return false;
  }
  cp_sat::CpModelProto& proto = model.builder.mutable_model();
  for (const Relaxation& relaxation : model.relaxations) {
    proto.mutable_variables(relaxation.literal())->mutable_domain()->Set(1, 0);
  }
  add_busy_slot_rows(model.builder, model.vars.group_slot_literals, class_group_loads(input), {});
  SlotIdSet blocked;
  for (const InputSlotAvoidance& avoidance : input.teacher_slot_avoidances) {
    if (avoidance.level == domain::TeacherSlotAvoidanceLevel::Blocked) {
      blocked.insert({avoidance.slot, avoidance.teacher_id});
    }
  }
  add_busy_slot_rows(model.builder, model.vars.teacher_slot_literals, teacher_loads(input),
                     blocked);
  return true;
}

}  // namespace tessaryn::optimizer
