#include "optimizer/src/model/strict_rules.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "optimizer/src/input/teacher_blocked_slots.hpp"
#include "optimizer/src/model/block_run_capacity.hpp"
#include "optimizer/src/model/lesson_loads.hpp"

namespace tessaryn::optimizer {
namespace {

using cp_sat::LinearExpr;
using cp_sat::ModelBuilder;

// An entity whose lessons leave at most this many of its usable slots free gets the rows of
// its busy slots; the measured sweet spot on tight real schools (more rows cost more than they
// prune).
constexpr std::int64_t kNearlyFullSlack = 3;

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

// Per entity, the slots where the map has literals for it, and how many of them are not in
// `unusable`.
struct SlotCounts {
  std::int64_t all = 0;
  std::int64_t usable = 0;
};
std::unordered_map<EntityId, SlotCounts> slot_counts(
    const SlotIdMap<std::vector<Literal>>& slot_map, const SlotIdSet& unusable) {
  std::unordered_map<EntityId, SlotCounts> counts;
  for (const auto& [key, literals] : slot_map) {
    if (literals.empty()) continue;
    SlotCounts& count = counts[key.second];
    ++count.all;
    if (!unusable.contains(key)) ++count.usable;
  }
  return counts;
}

// The entities whose load exceeds their usable slots into `beyond_usable`, those whose load
// exceeds every slot into `beyond_every_slot`, each with by how many lessons.
void add_overloads(const Loads& loads, const std::unordered_map<EntityId, SlotCounts>& counts,
                   Overloads::Excess& beyond_usable, Overloads::Excess* beyond_every_slot) {
  for (const auto& [entity, load] : loads) {
    const auto found = counts.find(entity);
    const SlotCounts count = found == counts.end() ? SlotCounts{} : found->second;
    if (load > count.usable) beyond_usable[entity] = load - count.usable;
    if (beyond_every_slot != nullptr && load > count.all) {
      (*beyond_every_slot)[entity] = load - count.all;
    }
  }
}

// Whom one missing lesson of a shortfall frees: its class groups, and its teachers as often as
// the lesson occupies them.
struct LessonReach {
  std::vector<EntityId> class_groups;
  TeacherShares teachers;
};

class LessonReaches {
 public:
  explicit LessonReaches(const OptimizerInput& input) {
    for (const InputClassGroup& group : input.class_groups) {
      for (const auto& requirement : group.weekly_subject_requirements) {
        requirements_[{group.id, requirement.subject_id}] = {{group.id},
                                                             requirement_teachers(requirement)};
      }
    }
    for (const InputElectiveBlock& block : input.elective_blocks) {
      blocks_[block.id] = {{block.participant_ids.begin(), block.participant_ids.end()},
                           block_teachers(block)};
    }
  }

  const LessonReach* of(const LessonShortfallRelaxation& shortfall) const {
    if (shortfall.lesson_kind == LessonKind::Requirement) {
      const auto found = requirements_.find({shortfall.owner_id, shortfall.subject_id});
      return found == requirements_.end() ? nullptr : &found->second;
    }
    const auto found = blocks_.find(shortfall.owner_id);
    return found == blocks_.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::pair<EntityId, EntityId>, LessonReach> requirements_;
  std::unordered_map<EntityId, LessonReach> blocks_;
};

// The rows that the counts imply once some rules may bend: an overloaded one's lessons beyond
// its slots are missing or, for a teacher, in Blocked slots. Without them the solver must
// learn a pigeonhole.
class ExcessRows {
 public:
  explicit ExcessRows(const Overloads& exempt) : exempt_(exempt) {}

  void blocked_slot_used(const EntityId& teacher, Literal used) {
    beyond_usable_[teacher].add_literal(used);
  }
  void lessons_missing(const LessonReach& reach, Literal missing) {
    for (const EntityId& group : reach.class_groups) {
      if (exempt_.class_groups.contains(group)) groups_[group].add_literal(missing);
    }
    for (const auto& [teacher, share] : reach.teachers) {
      const LinearExpr term = LinearExpr::from_weighted_literal(missing, share);
      if (exempt_.teachers.contains(teacher)) beyond_usable_[teacher].add_expr(term);
      if (exempt_.teachers_beyond_every_slot.contains(teacher)) {
        beyond_every_slot_[teacher].add_expr(term);
      }
    }
  }
  void add_to(ModelBuilder& model) {
    add(model, groups_, exempt_.class_groups);
    add(model, beyond_usable_, exempt_.teachers);
    add(model, beyond_every_slot_, exempt_.teachers_beyond_every_slot);
  }

 private:
  static void add(ModelBuilder& model, std::unordered_map<EntityId, LinearExpr>& sums,
                  const Overloads::Excess& excess) {
    for (const auto& [entity, lessons] : excess) {
      if (lessons <= 0) continue;  // exempt without an excess
      model.add_linear_constraint(std::move(sums[entity]), lessons, ModelBuilder::kNoUpperBound);
    }
  }

  const Overloads& exempt_;
  std::unordered_map<EntityId, LinearExpr> groups_;
  std::unordered_map<EntityId, LinearExpr> beyond_usable_;
  std::unordered_map<EntityId, LinearExpr> beyond_every_slot_;
};

Loads without(Loads loads, const std::unordered_set<EntityId>& entities) {
  for (const EntityId& entity : entities) loads.erase(entity);
  return loads;
}

}  // namespace

Overloads overloads(const TimetableModel& model, const OptimizerInput& input) {
  Overloads found;
  add_overloads(class_group_loads(input), slot_counts(model.vars.group_slot_literals, {}),
                found.class_groups, nullptr);
  add_overloads(teacher_loads(input),
                slot_counts(model.vars.teacher_slot_literals, teacher_blocked_slots(input)), found.teachers,
                &found.teachers_beyond_every_slot);
  // Fixed blocks with no room around a teacher's Blocked slots overload the teacher as well.
  for (const auto& [teacher, runs] : teacher_runs_beyond_blocked_slots(input)) {
    std::int64_t& excess = found.teachers[teacher];
    excess = std::max(excess, runs);
    found.block_runs = true;
  }
  return found;
}

Overloads with_every_blocked_slot_exempt(Overloads overloaded, const OptimizerInput& input) {
  for (const InputSlotAvoidance& avoidance : input.teacher_slot_avoidances) {
    if (avoidance.level == domain::TeacherSlotAvoidanceLevel::Blocked) {
      overloaded.teachers.try_emplace(avoidance.teacher_id, 0);
    }
  }
  return overloaded;
}

bool hold_every_rule(TimetableModel& model, const OptimizerInput& input, const Overloads& exempt) {
  if (model.some_count_beyond_week()) return false;
  cp_sat::CpModelProto& proto = model.builder.mutable_model();
  const std::optional<LessonReaches> reaches =
      exempt.empty() ? std::nullopt : std::optional<LessonReaches>(input);
  ExcessRows excess(exempt);
  // The class groups and teachers whose lessons may be missing.
  std::unordered_set<EntityId> short_groups;
  std::unordered_set<EntityId> short_teachers;
  const auto frees = [&](const Relaxation& relaxation) {
    if (const auto* blocked = std::get_if<BlockedSlotRelaxation>(&relaxation)) {
      if (!exempt.teachers.contains(blocked->teacher_id)) return false;
      excess.blocked_slot_used(blocked->teacher_id, blocked->literal);
      return true;
    }
    const auto* shortfall = std::get_if<LessonShortfallRelaxation>(&relaxation);
    const LessonReach* reach = shortfall && reaches ? reaches->of(*shortfall) : nullptr;
    if (reach == nullptr) return false;
    const bool drops = std::ranges::any_of(reach->class_groups,
                                           [&](const EntityId& group) {
                                             return exempt.class_groups.contains(group);
                                           }) ||
                       std::ranges::any_of(reach->teachers, [&](const auto& share) {
                         return exempt.teachers_beyond_every_slot.contains(share.first);
                       });
    if (!drops) return false;
    excess.lessons_missing(*reach, shortfall->literal);
    short_groups.insert(reach->class_groups.begin(), reach->class_groups.end());
    for (const auto& [teacher, share] : reach->teachers) short_teachers.insert(teacher);
    return true;
  };
  for (const Relaxation& relaxation : model.relaxations) {
    if (frees(relaxation)) continue;
    proto.mutable_variables(relaxation.literal())->mutable_domain()->Set(1, 0);
  }
  excess.add_to(model.builder);
  add_busy_slot_rows(model.builder, model.vars.group_slot_literals,
                     without(class_group_loads(input), short_groups), {});
  // An overloaded teacher's Blocked slots are usable, so they count among the busy ones.
  SlotIdSet unusable = teacher_blocked_slots(input);
  std::erase_if(unusable,
                [&](const SlotIdKey& key) { return exempt.teachers.contains(key.second); });
  add_busy_slot_rows(model.builder, model.vars.teacher_slot_literals,
                     without(teacher_loads(input), short_teachers), unusable);
  return true;
}

}  // namespace tessaryn::optimizer
