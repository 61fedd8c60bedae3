/*
 * Adds the rules on how the weekly lessons of a requirement or an elective block spread over the
 * days. Both kinds are first brought into the same form, literals per slot, so that fixed-block
 * patterns share one path: hard rows for the runs, then a priced wish for free days between them.
 * Without fixed blocks, a plain limit of one lesson a day applies instead. The gap wish relies on
 * the run rows having been added for the same series.
 */
#include "optimizer/src/model/block_patterns.hpp"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

namespace tessaryn::optimizer {
namespace {

using cp_sat::LinearExpr;
using cp_sat::ModelBuilder;

// A slot without placements yields a shared empty list, so callers can loop without a check. The
// reference to a found list lives only as long as the series.
const std::vector<Literal>& literals_per_key(const SeriesLiterals& series, const InputSlot& slot) {
  static const std::vector<Literal> none;
  const auto found = series.find(slot);
  return found == series.end() ? none : found->second;
}

// Counts the lessons of a slot; a slot has one literal per room choice, so the sum can have
// several terms.
LinearExpr occupancy(const std::vector<Literal>& literals) {
  LinearExpr sum;
  for (Literal literal : literals) sum.add_literal(literal);
  return sum;
}

std::vector<domain::DayOfWeek> class_days(const OptimizerInput& input) {
  std::vector<domain::DayOfWeek> days;
  for (const InputSlot& slot : input.time_slots) {
    if (slot.kind == domain::SlotKind::Class) days.push_back(slot.day_of_week);
  }
  // Sorting comes first because unique drops only neighbouring duplicates.
  std::ranges::sort(days);
  days.erase(std::ranges::unique(days).begin(), days.end());
  return days;
}

// Built from the block's own slot literals and not its placements, so a meeting counts once
// however many subjects it holds.
SeriesLiterals elective_series(const ElectiveBlockVars& block) {
  SeriesLiterals series;
  for (const BlockSlotLiteral& entry : block.slot_literals)
    series[entry.slot].push_back(entry.literal);
  return series;
}

void add_fixed_blocks(ModelBuilder& model, const DayIndex& days, const SeriesLiterals& series,
                      const domain::BlockPattern::FixedBlocks& pattern, std::int64_t weight,
                      LinearExpr& objective) {
  add_fixed_block_runs(model, days, series, pattern.blocks);
  add_gap_day_penalty(model, days, series, pattern.blocks.size(), pattern.gaps, weight, objective);
}

}  // namespace

// Keyed by class group and subject, so requirements that share both also share one series.
RequirementSeries::RequirementSeries(const std::vector<LessonPlacement>& placements) {
  for (const LessonPlacement& p : placements) {
    series_[{p.class_group_id, p.subject_id}][p.slot].push_back(p.literal);
  }
}

// Must cover every rule that reads a RequirementSeries: on false the build passes an empty one,
// and a rule missed here would see no placements and silently restrict nothing.
bool reads_requirement_series(const OptimizerInput& input) {
  if (!input.simultaneous_groups.empty() || !input.follows_groups.empty()) return true;
  for (const InputClassGroup& group : input.class_groups) {
    for (const auto& requirement : group.weekly_subject_requirements) {
      if (requirement.block_pattern.as_fixed_blocks() != nullptr) return true;
    }
  }
  return false;
}

const SeriesLiterals& RequirementSeries::of(const EntityId& class_group_id,
                                            const EntityId& subject_id) const {
  // Static, so the returned reference stays valid for a requirement without placements.
  static const SeriesLiterals none;
  const auto found = series_.find({class_group_id, subject_id});
  return found == series_.end() ? none : found->second;
}

void add_fixed_block_runs(ModelBuilder& model, const DayIndex& days, const SeriesLiterals& series,
                          std::span<const std::uint8_t> block_lengths) {
  std::size_t longest_day = 0;
  for (const auto& [day, slots] : days) longest_day = std::max(longest_day, slots.size());
  // The lengths a day's block may have, each with how many days may hold one.
  std::map<std::int64_t, std::int64_t> allowed;
  for (std::uint8_t length : block_lengths) {
    // A length of 0 or beyond the longest day cannot be placed and is dropped. With days of five
    // periods, lengths 2, 2, 1 and 6 become one day of 1 and two days of 2.
    if (length >= 1 && length <= longest_day) ++allowed[length];
  }
  std::map<std::int64_t, std::vector<Literal>> days_by_length;
  for (const auto& [day, slots] : days) {
    std::vector<LinearExpr> periods;
    periods.reserve(slots.size());
    for (const InputSlot& slot : slots) {
      periods.push_back(occupancy(literals_per_key(series, slot)));
    }
    // One unbroken run a day: a start wherever a taught period follows a free one (or opens
    // the day), at most one of them.
    std::vector<Literal> starts;
    for (std::size_t p = 0; p < periods.size(); ++p) {
      const Literal start = model.new_bool_var();
      // start - taught <= 0: a start needs a lesson in its own period.
      LinearExpr taught_here = LinearExpr::from_weighted_literal(start, 1);
      taught_here.add_expr(LinearExpr::neg(periods[p]));
      model.add_linear_constraint(std::move(taught_here), ModelBuilder::kNoLowerBound, 0);
      if (p > 0) {
        // start + taught before <= 1: no start right after a taught period.
        LinearExpr free_before = LinearExpr::from_weighted_literal(start, 1);
        free_before.add_expr(periods[p - 1]);
        model.add_linear_constraint(std::move(free_before), ModelBuilder::kNoLowerBound, 1);
      }
      // taught - taught before - start <= 0: a lesson after a free period forces a start. For
      // periods 1, 1, 0, 1 this sets starts at the first and the fourth, which the limit of one
      // start a day then forbids. Together the three rows also hold each period to at most one
      // lesson, even when it has several room choices.
      LinearExpr starts_here = periods[p];
      if (p > 0) starts_here.add_expr(LinearExpr::neg(periods[p - 1]));
      starts_here.add_expr(LinearExpr::from_weighted_literal(start, -1));
      model.add_linear_constraint(std::move(starts_here), ModelBuilder::kNoLowerBound, 0);
      starts.push_back(start);
    }
    if (starts.size() >= 2) model.add_constraint(cp_sat::AtMostOne{std::move(starts)});
    // The run's length: the day's periods taught, one of the allowed lengths or none.
    LinearExpr length_of_day;
    // Each period is added with factor 1 and each length literal below with minus its length, so
    // the row can balance only at a listed length or at zero.
    for (const LinearExpr& period : periods) length_of_day.add_expr(period);
    std::vector<Literal> lengths;
    for (const auto& [length, count] : allowed) {
      // A length that fits only longer days gets no literal here.
      if (length > static_cast<std::int64_t>(periods.size())) continue;
      const Literal has_length = model.new_bool_var();
      length_of_day.add_expr(LinearExpr::from_weighted_literal(has_length, -length));
      days_by_length[length].push_back(has_length);
      lengths.push_back(has_length);
    }
    // With lengths 2 and 3 listed, four lessons on a day match neither literal and are ruled out.
    // A day with no fitting length has no length literal at all, so it must stay empty.
    model.add_linear_constraint(std::move(length_of_day), 0, 0);
    if (lengths.size() >= 2) model.add_constraint(cp_sat::AtMostOne{std::move(lengths)});
  }
  for (const auto& [length, count] : allowed) {
    LinearExpr sum;
    for (Literal day : days_by_length[length]) sum.add_literal(day);
    // With no more literals than the count allows, the row could never bind, so it is left out.
    if (sum.size() > static_cast<std::size_t>(count)) {
      model.add_linear_constraint(std::move(sum), ModelBuilder::kNoLowerBound, count);
    }
  }
}

void add_gap_day_penalty(ModelBuilder& model, const DayIndex& days, const SeriesLiterals& series,
                         std::size_t block_count, std::span<const std::uint8_t> free_days,
                         std::int64_t weight, LinearExpr& objective) {
  std::uint64_t total_free = 0;
  for (std::uint8_t gap : free_days) total_free += gap;
  // Nothing to space; this also keeps blocks - 1 below from wrapping around at zero.
  if (block_count == 0 || total_free == 0) return;
  std::unordered_map<domain::DayOfWeek, Literal> presence;
  for (const auto& [day, slots] : days) {
    const Literal present = model.new_bool_var();
    LinearExpr taught;
    for (const InputSlot& slot : slots) {
      for (Literal literal : literals_per_key(series, slot)) taught.add_literal(literal);
    }
    // taught - slots * present <= 0: any lesson on the day forces present to 1. The slot count is
    // a large enough factor because the run rows allow one lesson per period.
    taught.add_expr(
        LinearExpr::from_weighted_literal(present, -static_cast<std::int64_t>(slots.size())));
    model.add_linear_constraint(std::move(taught), ModelBuilder::kNoLowerBound, 0);
    presence.emplace(day, present);
  }
  const std::uint64_t blocks = block_count;
  // Each level widens the window by a day, and no window of that width may hold all blocks. Three
  // blocks with gaps 1 and 1 give widths 3 and 4: days 0, 2, 4 break neither, days 0, 1, 3 break
  // the second, and days 0, 1, 2 break both. Widths over 7 do not fit in a week.
  for (std::uint64_t level = 1; level <= total_free && blocks - 1 + level <= 7; ++level) {
    const std::uint64_t width = blocks - 1 + level;
    const Literal violated = model.new_bool_var();
    // Windows stay within one week; the last day and the next week's first are not treated as
    // neighbours.
    for (std::uint64_t start = 0; start + width <= 7; ++start) {
      LinearExpr window;
      for (std::uint64_t day = start; day < start + width; ++day) {
        const auto present = presence.find(static_cast<domain::DayOfWeek>(day));
        // A day without class slots has no presence literal and so counts as free.
        if (present != presence.end()) window.add_literal(present->second);
      }
      // One unit of slack is enough because the run rows let at most as many days be taught as
      // there are blocks. All windows of a level share the variable, so a level is charged once.
      window.add_expr(LinearExpr::from_weighted_literal(violated, -1));
      model.add_linear_constraint(std::move(window), ModelBuilder::kNoLowerBound,
                                  static_cast<std::int64_t>(blocks - 1));
    }
    objective.add_expr(LinearExpr::from_weighted_literal(violated, weight));
  }
}

bool add_requirement_block_patterns(ModelBuilder& model, const OptimizerInput& input,
                                    const TimetableVars& vars, const RequirementSeries& series,
                                    std::int64_t weight, LinearExpr& objective,
                                    const BuildStop& stopped) {
  const std::vector<domain::DayOfWeek> days = class_days(input);
  if (days.empty()) return true;
  const DayIndex day_slots = class_slots_by_day(input);
  using DayKey = std::tuple<EntityId, EntityId, domain::DayOfWeek>;
  // Grouped in one pass, which spares a scan of all placements for each requirement and day.
  std::map<DayKey, std::vector<Literal>> day_literals;
  for (const LessonPlacement& p : vars.lesson_placements) {
    day_literals[{p.class_group_id, p.subject_id, p.slot.day_of_week}].push_back(p.literal);
  }
  for (const InputClassGroup& group : input.class_groups) {
    if (stopped()) return false;
    for (const auto& requirement : group.weekly_subject_requirements) {
      if (const auto* fixed = requirement.block_pattern.as_fixed_blocks()) {
        add_fixed_blocks(model, day_slots, series.of(group.id, requirement.subject_id), *fixed,
                         weight, objective);
        continue;
      }
      for (domain::DayOfWeek day : days) {
        const auto found = day_literals.find({group.id, requirement.subject_id, day});
        // The list spans all slots and room choices of the day, so this also rules out the same
        // lesson in two rooms.
        if (found != day_literals.end() && found->second.size() >= 2) {
          model.add_constraint(cp_sat::AtMostOne{found->second});
        }
      }
    }
  }
  return true;
}

void add_elective_block_patterns(ModelBuilder& model, const OptimizerInput& input,
                                 const TimetableVars& vars, std::int64_t weight,
                                 LinearExpr& objective) {
  const std::vector<domain::DayOfWeek> days = class_days(input);
  const DayIndex day_slots = class_slots_by_day(input);
  // Input blocks and their variables are paired by position; the smaller size keeps the index
  // within both lists.
  const std::size_t blocks =
      std::min(input.elective_blocks.size(), vars.elective_block_vars.size());
  for (std::size_t i = 0; i < blocks; ++i) {
    const InputElectiveBlock& block = input.elective_blocks[i];
    const ElectiveBlockVars& block_vars = vars.elective_block_vars[i];
    if (const auto* fixed = block.block_pattern.as_fixed_blocks()) {
      add_fixed_blocks(model, day_slots, elective_series(block_vars), *fixed, weight, objective);
      continue;
    }
    // A block that meets more often than there are class days cannot keep to one meeting a day, so
    // six weekly slots over five days get no limit.
    if (days.empty() || block.weekly_slots > static_cast<std::int64_t>(days.size())) continue;
    for (domain::DayOfWeek day : days) {
      std::vector<Literal> on_day;
      for (const BlockSlotLiteral& entry : block_vars.slot_literals) {
        if (entry.slot.day_of_week == day) on_day.push_back(entry.literal);
      }
      if (on_day.size() >= 2) model.add_constraint(cp_sat::AtMostOne{std::move(on_day)});
    }
  }
}

}  // namespace tessaryn::optimizer
