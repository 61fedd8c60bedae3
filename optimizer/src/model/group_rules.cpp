/*
 * Links the placements of grouped subjects and elective blocks through hard linear constraints,
 * with no relaxation variables. Both kinds of member are first reduced to the same form, a map
 * from slot to literals, so the group rules need not tell them apart. Simultaneous groups then
 * equate the sums of their members slot by slot, while follows groups compare sums of neighbouring
 * periods within a day. Members without a map are left out, and a group with fewer than two maps
 * adds no constraint.
 */
#include "optimizer/src/model/group_rules.hpp"

#include <algorithm>

namespace tessaryn::optimizer {
namespace {

using cp_sat::LinearExpr;
using cp_sat::ModelBuilder;

// A slot missing from the map gives an empty sum, which counts as zero lessons. Constraints built
// on it therefore still restrict the other member in that slot.
LinearExpr sum_at(const SeriesLiterals& map, const InputSlot& slot) {
  LinearExpr sum;
  if (const auto found = map.find(slot); found != map.end()) {
    for (Literal literal : found->second) sum.add_literal(literal);
  }
  return sum;
}

// An unknown class group, subject or block counts as 0 lessons. The result only decides which side
// of a follows group is constrained.
std::int32_t weekly_lessons(const OptimizerInput& input, const domain::GroupMember& member) {
  if (const auto* requirement = member.as_requirement()) {
    const auto group =
        std::ranges::find(input.class_groups, requirement->class_group_id, &InputClassGroup::id);
    if (group == input.class_groups.end()) return 0;
    const auto found =
        std::ranges::find(group->weekly_subject_requirements, requirement->subject_id,
                          &domain::WeeklySubjectRequirement::subject_id);
    return found == group->weekly_subject_requirements.end() ? 0 : found->weekly_slots_required;
  }
  const auto block = std::ranges::find(input.elective_blocks, member.as_elective_block()->block_id,
                                       &InputElectiveBlock::id);
  return block == input.elective_blocks.end() ? 0 : block->weekly_slots;
}

}  // namespace

std::optional<SeriesLiterals> member_literals_by_slot(const TimetableVars& vars,
                                                      const RequirementSeries& requirements,
                                                      const domain::GroupMember& member) {
  if (const auto* requirement = member.as_requirement()) {
    return requirements.of(requirement->class_group_id, requirement->subject_id);
  }
  const auto block = std::ranges::find(
      vars.elective_block_vars, member.as_elective_block()->block_id, &ElectiveBlockVars::block_id);
  if (block == vars.elective_block_vars.end()) return std::nullopt;
  SeriesLiterals map;
  // Each literal is wrapped in a one-element vector to match the shape of requirement series. If a
  // slot occurred twice, the later literal would replace the earlier one.
  for (const BlockSlotLiteral& entry : block->slot_literals)
    map.insert_or_assign(entry.slot, std::vector{entry.literal});
  return map;
}

void add_simultaneous_groups(ModelBuilder& model, const OptimizerInput& input,
                             const TimetableVars& vars, const RequirementSeries& requirements) {
  for (const InputSimultaneousGroup& group : input.simultaneous_groups) {
    std::vector<SeriesLiterals> maps;
    for (const domain::SimultaneousMember& member : group.members) {
      if (auto map = member_literals_by_slot(vars, requirements, member))
        maps.push_back(std::move(*map));
    }
    if (maps.size() < 2) continue;
    for (const InputSlot& slot : input.time_slots) {
      if (slot.kind != domain::SlotKind::Class) continue;
      // Comparing each map with the first is enough, as equality carries over: three members need
      // two equations per slot, not three.
      for (std::size_t j = 1; j < maps.size(); ++j) {
        LinearExpr equal = sum_at(maps[0], slot);
        equal.add_expr(LinearExpr::neg(sum_at(maps[j], slot)));
        model.add_linear_constraint(std::move(equal), 0, 0);
      }
    }
  }
}

void add_follows_groups(ModelBuilder& model, const OptimizerInput& input, const TimetableVars& vars,
                        const RequirementSeries& requirements) {
  if (input.follows_groups.empty()) return;
  const DayIndex days = class_slots_by_day(input);
  for (const InputFollowsGroup& group : input.follows_groups) {
    const std::optional<SeriesLiterals> before =
        member_literals_by_slot(vars, requirements, group.before);
    const std::optional<SeriesLiterals> after =
        member_literals_by_slot(vars, requirements, group.after);
    if (!before || !after) continue;
    // The member with fewer lessons is the one restricted, because the larger one has lessons that
    // cannot all have a partner. On a tie the before member is restricted.
    const bool after_constrained =
        weekly_lessons(input, group.before) > weekly_lessons(input, group.after);
    // Without allow_break a handover needs the earlier period to end exactly when the later one
    // starts.
    const auto linked = [&](const InputSlot& earlier, const InputSlot& later) {
      return group.allow_break || earlier.end_time == later.start_time;
    };
    for (const auto& [day, periods] : days) {
      const std::size_t n = periods.size();
      for (std::size_t k = 0; k < n; ++k) {
        LinearExpr held;
        LinearExpr accumulated;
        if (after_constrained) {
          // Posts after[k] <= after[k-1] + before[k-1]. With before in period 0 and after in
          // periods 1 and 2, this reads 1 <= 0 + 1 and then 1 <= 1 + 0. In period 0 the right side
          // is empty, so after cannot open the day. The before term is dropped across a break, but
          // a run of after itself may continue over it.
          held = sum_at(*after, periods[k]);
          if (k > 0) {
            accumulated.add_expr(sum_at(*after, periods[k - 1]));
            if (linked(periods[k - 1], periods[k]))
              accumulated.add_expr(sum_at(*before, periods[k - 1]));
          }
        } else {
          // The mirror case, before[k] <= before[k+1] + after[k+1]: a run of before has to lead
          // into after, and it cannot occupy the day's last period.
          held = sum_at(*before, periods[k]);
          if (k + 1 < n) {
            accumulated.add_expr(sum_at(*before, periods[k + 1]));
            if (linked(periods[k], periods[k + 1]))
              accumulated.add_expr(sum_at(*after, periods[k + 1]));
          }
        }
        held.add_expr(LinearExpr::neg(std::move(accumulated)));
        model.add_linear_constraint(std::move(held), ModelBuilder::kNoLowerBound, 0);
      }
    }
  }
}

}  // namespace tessaryn::optimizer
