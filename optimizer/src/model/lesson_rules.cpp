/*
 * Turns the weekly lesson rules into linear constraints over the placement literals that the
 * timetable variables already hold, so those variables must exist first. Lesson counts are
 * elastic: each goes through one helper that adds a shortfall variable, prices it and files a
 * relaxation record from which the missing lessons can be read. Pins, on-call limits, the tie
 * between a block and its subjects, and slot exclusivity are hard constraints with no such slack.
 * Only the pins can fail, when no literal matches one.
 */
#include "optimizer/src/model/lesson_rules.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "optimizer/src/model/model_terms.hpp"

namespace tessaryn::optimizer {
namespace {

using cp_sat::LinearExpr;
using cp_sat::ModelBuilder;

// Negative counts become 0, since the result serves as the upper end of a variable's domain.
std::int64_t non_negative(std::int32_t count) { return count < 0 ? 0 : count; }

// Posts placed + shortfall = holdable. With 5 lessons required and 3 literals true, the shortfall
// is 2; with no literals at all it must equal the whole count. The equality also forbids placing
// more than the count.
void add_lesson_count(TimetableModel& model, LinearExpr placed, std::int64_t required,
                      std::int64_t weight, LessonShortfallRelaxation record) {
  // The size of `placed` is read here, before the shortfall joins it as a further term. For 20000
  // required lessons and 35 literals, 35 stay in the model and 19965 go to `beyond_week`.
  const std::int64_t holdable = within_week(required, placed);
  record.beyond_week = required - holdable;
  const Literal shortfall = model.builder.new_int_var(holdable);
  placed.add_literal(shortfall);
  model.builder.add_linear_constraint(std::move(placed), holdable, holdable);
  // The false keeps lesson counts out of `max_rule_penalty`, so that total covers only the other
  // rules.
  price_relaxation(model, shortfall, weight, holdable, false);
  record.literal = shortfall;
  model.relaxations.emplace_back(std::move(record));
}

void add_at_most_one_per_entry(ModelBuilder& model, const SlotIdMap<std::vector<Literal>>& map) {
  for (const auto& [key, literals] : map) {
    // Fewer than two literals cannot clash, so no constraint is spent on them.
    if (literals.size() >= 2) model.add_constraint(cp_sat::AtMostOne{literals});
  }
}

}  // namespace

std::optional<LinearExpr> pin_literal_sum(const OptimizerInput& input, const TimetableVars& vars,
                                          const InputPin& pin) {
  // A session pin names no single variable: each placement of that subject and class group in the
  // slot satisfies it, so all their literals are summed.
  if (const auto* session = pin.as_session()) {
    LinearExpr sum;
    bool found = false;
    for (const LessonPlacement& placement : vars.lesson_placements) {
      if (placement.slot == session->slot && placement.class_group_id == session->class_group_id &&
          placement.subject_id == session->subject_id) {
        sum.add_literal(placement.literal);
        found = true;
      }
    }
    // An empty sum would become the unsatisfiable 0 >= 1, so a missing match is reported
    // separately from a sum.
    if (!found) return std::nullopt;
    return sum;
  }
  // Dereferenced unchecked: a pin that is not a session must be an elective block slot.
  const auto& block_pin = *pin.as_elective_block_slot();
  // Blocks and their variables are paired by index; the smaller size keeps both lookups in range.
  const std::size_t blocks =
      std::min(input.elective_blocks.size(), vars.elective_block_vars.size());
  for (std::size_t i = 0; i < blocks; ++i) {
    if (input.elective_blocks[i].id != block_pin.elective_block_id) continue;
    for (const BlockSlotLiteral& entry : vars.elective_block_vars[i].slot_literals) {
      if (entry.slot == block_pin.slot) return sum_of(std::span(&entry.literal, 1));
    }
    return std::nullopt;
  }
  return std::nullopt;
}

OptimizerSetupError stale_pin_error(const InputPin& pin) {
  if (const auto* session = pin.as_session()) return StalePin{session->class_group_id};
  return StalePin{pin.as_elective_block_slot()->elective_block_id};
}

// Stops at the first stale pin. Constraints of earlier pins are already in the model by then, so
// after an error the model is only partly built.
std::expected<void, OptimizerSetupError> add_required_pins(TimetableModel& model,
                                                           const OptimizerInput& input,
                                                           const std::vector<InputPin>& pins) {
  for (const InputPin& pin : pins) {
    std::optional<LinearExpr> sum = pin_literal_sum(input, model.vars, pin);
    if (!sum) return std::unexpected(stale_pin_error(pin));
    model.builder.add_linear_constraint(std::move(*sum), 1, ModelBuilder::kNoUpperBound);
  }
  return {};
}

void add_requirement_lesson_counts(TimetableModel& model, const OptimizerInput& input,
                                   const ObjectiveWeights& weights) {
  // The placements of each class group and subject, in placement order, found in one pass.
  std::map<std::pair<EntityId, EntityId>, LinearExpr> placements;
  for (const LessonPlacement& placement : model.vars.lesson_placements) {
    placements[{placement.class_group_id, placement.subject_id}].add_literal(placement.literal);
  }
  for (const InputClassGroup& group : input.class_groups) {
    for (const domain::WeeklySubjectRequirement& requirement : group.weekly_subject_requirements) {
      const auto found = placements.find({group.id, requirement.subject_id});
      // Copied, not moved, so the map entry stays whole for another requirement with the same key.
      // A subject without placements gets an empty sum and thus a full shortfall.
      LinearExpr placed = found == placements.end() ? LinearExpr() : found->second;
      add_lesson_count(model, std::move(placed), non_negative(requirement.weekly_slots_required),
                       weights.lessons,
                       {LessonKind::Requirement, group.id, requirement.subject_id, 0});
    }
  }
}

void add_elective_lesson_counts(TimetableModel& model, const OptimizerInput& input,
                                const ObjectiveWeights& weights) {
  const std::size_t blocks =
      std::min(input.elective_blocks.size(), model.vars.elective_block_vars.size());
  for (std::size_t i = 0; i < blocks; ++i) {
    const InputElectiveBlock& block = input.elective_blocks[i];
    const ElectiveBlockVars& block_vars = model.vars.elective_block_vars[i];
    // Counts the slots in which the block sits, not the lessons of its subjects.
    LinearExpr sits;
    for (const BlockSlotLiteral& entry : block_vars.slot_literals) sits.add_literal(entry.literal);
    add_lesson_count(model, std::move(sits), non_negative(block.weekly_slots), weights.lessons,
                     {LessonKind::ElectiveBlock, block.id, {}, 0});
    // Each subject's placements per slot, in the order they were made.
    SlotIdMap<std::vector<Literal>> by_slot_and_subject;
    for (const ElectivePlacement& placement : block_vars.placements) {
      by_slot_and_subject[{placement.slot, placement.subject_id}].push_back(placement.literal);
    }
    for (const domain::ElectiveSubjectAssignment& assignment : block.subject_assignments) {
      for (const BlockSlotLiteral& entry : block_vars.slot_literals) {
        LinearExpr taught;
        // A subject with no placement in this slot leaves the sum empty, and the equation below
        // then forces the block's slot literal to 0.
        const auto placed = by_slot_and_subject.find({entry.slot, assignment.subject_id});
        if (placed != by_slot_and_subject.end()) {
          for (const Literal literal : placed->second) taught.add_literal(literal);
        }
        // Placements minus slot literal = 0: when the block sits here, exactly one placement of
        // the subject is chosen, otherwise none.
        taught.add_expr(LinearExpr::from_weighted_literal(entry.literal, -1));
        model.builder.add_linear_constraint(std::move(taught), 0, 0);
      }
    }
  }
}

void add_on_call_limits(TimetableModel& model, const OptimizerInput& input) {
  for (const InputTeacher& teacher : input.teachers) {
    for (const auto& [turn, count] : teacher.on_call_by_turn) {
      // A count of 0 or less adds no constraint, so it means no limit for the turn and not a ban
      // on duties.
      if (count < 1) continue;
      LinearExpr duties;
      for (const OnCallVar& duty : model.vars.on_call_vars) {
        if (duty.teacher_id == teacher.id && duty.slot.turn_id == turn)
          duties.add_literal(duty.literal);
      }
      model.builder.add_linear_constraint(std::move(duties), ModelBuilder::kNoLowerBound, count);
    }
  }
}

// The gap rules in the preferences rely on this: their Boolean indicators must be at least the sum
// of a slot's literals, which therefore may not exceed 1.
void add_slot_exclusivity(ModelBuilder& model, const TimetableVars& vars) {
  add_at_most_one_per_entry(model, vars.teacher_slot_literals);
  add_at_most_one_per_entry(model, vars.group_slot_literals);
}

}  // namespace tessaryn::optimizer
