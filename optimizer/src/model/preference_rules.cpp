/*
 * Builds the preferences for compact days and balanced teacher loads as extra variables priced in
 * an objective. The constraints only push these variables up from below; the minimised objective,
 * with positive weights, pulls them down to their true value. Compact days cut each day to the
 * stretch where the entity can be busy and hand it to the gap rule. Load balance gives a teacher
 * one maximum over all days and also returns floors, which a separate later call can write into
 * the variable domains.
 */
#include "optimizer/src/model/preference_rules.hpp"

#include <algorithm>

#include "optimizer/src/model/day_index.hpp"
#include "optimizer/src/model/lesson_loads.hpp"

namespace tessaryn::optimizer {
namespace {

using cp_sat::LinearExpr;
using cp_sat::ModelBuilder;

// Posts indicator - busy >= 0. A busy sum of 1 forces the indicator to 1, while 0 leaves it free.
// A sum of 2 could not be met by a Boolean indicator, so at most one literal per entity and slot
// may be true.
void add_at_least(ModelBuilder& model, Literal indicator, const LinearExpr& busy) {
  LinearExpr rule = LinearExpr::from_weighted_literal(indicator, 1);
  rule.add_expr(LinearExpr::neg(busy));
  model.add_linear_constraint(std::move(rule), 0, ModelBuilder::kNoUpperBound);
}

template <class Entity>
void add_compact_days(ModelBuilder& model, const OptimizerInput& input,
                      const std::vector<Entity>& entities,
                      const SlotIdMap<std::vector<Literal>>& busy_map, std::int64_t weight,
                      LinearExpr& objective) {
  const DayIndex index = class_slots_by_day(input);
  std::vector<domain::DayOfWeek> days;
  for (const auto& [day, slots] : index) days.push_back(day);
  // Sorting fixes the order in which variables are created, whatever order the index iterates in.
  std::ranges::sort(days);
  for (const Entity& entity : entities) {
    for (domain::DayOfWeek day : days) {
      const std::vector<InputSlot>& periods = index.at(day);
      std::vector<LinearExpr> busy;
      std::vector<std::size_t> busy_periods;
      for (std::size_t p = 0; p < periods.size(); ++p) {
        LinearExpr sum;
        if (const auto found = busy_map.find({periods[p], entity.id}); found != busy_map.end()) {
          for (Literal literal : found->second) sum.add_literal(literal);
          // Records periods that could be busy, meaning that they have literals, not periods that
          // are busy.
          if (!found->second.empty()) busy_periods.push_back(p);
        }
        busy.push_back(std::move(sum));
      }
      // A gap needs a period strictly between two that can be busy. If only periods 1 and 4 have
      // literals, the slice is 1 to 4 and gaps are possible at 2 and 3; periods 1 and 2 leave no
      // interior.
      if (busy_periods.empty() || busy_periods.back() - busy_periods.front() <= 1) continue;
      add_gap_penalty(model,
                      std::vector<LinearExpr>(
                          busy.begin() + static_cast<std::ptrdiff_t>(busy_periods.front()),
                          busy.begin() + static_cast<std::ptrdiff_t>(busy_periods.back()) + 1),
                      weight, objective);
    }
  }
}

}  // namespace

// `before[i]` must be 1 once any period up to i is busy, and `after[i]` if any period from i on
// is. Runs of fewer than three periods get indicators but no gap variable.
void add_gap_penalty(ModelBuilder& model, const std::vector<LinearExpr>& busy, std::int64_t weight,
                     LinearExpr& objective) {
  const std::size_t n = busy.size();
  std::vector<Literal> before(n);
  std::vector<Literal> after(n);
  for (std::size_t i = 0; i < n; ++i) {
    before[i] = model.new_bool_var();
    add_at_least(model, before[i], busy[i]);
    // Carries a 1 forward to all later periods; the second loop runs downwards to carry it back to
    // all earlier ones.
    if (i > 0) model.add_ge(before[i], before[i - 1]);
  }
  for (std::size_t i = n; i-- > 0;) {
    after[i] = model.new_bool_var();
    add_at_least(model, after[i], busy[i]);
    if (i + 1 < n) model.add_ge(after[i], after[i + 1]);
  }
  // The first and last period cannot lie between two others, so they are left out.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const Literal gap = model.new_bool_var();
    // gap >= before + after - busy - 1
    LinearExpr rule = LinearExpr::from_weighted_literal(gap, 1);
    rule.add_expr(LinearExpr::neg(LinearExpr::from_weighted_literal(before[i], 1)));
    rule.add_expr(LinearExpr::neg(LinearExpr::from_weighted_literal(after[i], 1)));
    rule.add_expr(busy[i]);
    // For busy values 1, 0, 1 the middle has before = after = 1, so gap >= 1 + 1 - 0 - 1 = 1. Were
    // it busy, the bound would be 0, and likewise if only one side were busy.
    model.add_linear_constraint(std::move(rule), -1, ModelBuilder::kNoUpperBound);
    objective.add_expr(LinearExpr::from_weighted_literal(gap, weight));
  }
}

void add_compact_teacher_days(ModelBuilder& model, const OptimizerInput& input,
                              const TimetableVars& vars, std::int64_t weight,
                              LinearExpr& objective) {
  add_compact_days(model, input, input.teachers, vars.teacher_slot_literals, weight, objective);
}

void add_compact_group_days(ModelBuilder& model, const OptimizerInput& input,
                            const TimetableVars& vars, std::int64_t weight, LinearExpr& objective) {
  add_compact_days(model, input, input.class_groups, vars.group_slot_literals, weight, objective);
}

std::vector<BusiestDayFloor> add_teacher_load_balance(ModelBuilder& model,
                                                      const OptimizerInput& input,
                                                      const TimetableVars& vars,
                                                      std::int64_t weight,
                                                      LinearExpr& objective) {
  const DayIndex days = class_slots_by_day(input);
  if (days.size() <= 1) return {};
  // The longest day bounds the maximum variable, as a teacher has at most one lesson per period.
  std::int64_t most_periods = 0;
  for (const auto& [day, slots] : days)
    most_periods = std::max<std::int64_t>(most_periods, slots.size());
  if (most_periods == 0) return {};
  const Loads lessons = teacher_loads(input);
  std::vector<BusiestDayFloor> floors;
  for (const InputTeacher& teacher : input.teachers) {
    std::vector<std::vector<Literal>> day_lists;
    for (const auto& [day, slots] : days) {
      std::vector<Literal> literals;
      for (const InputSlot& slot : slots) {
        if (const auto found = vars.teacher_slot_literals.find({slot, teacher.id});
            found != vars.teacher_slot_literals.end()) {
          literals.insert(literals.end(), found->second.begin(), found->second.end());
        }
      }
      if (!literals.empty()) day_lists.push_back(std::move(literals));
    }
    // A teacher who can work on only one day has no load to spread, so gets neither a maximum nor
    // a floor.
    if (day_lists.size() < 2) continue;
    const Literal maximum = model.new_int_var(most_periods);
    for (const std::vector<Literal>& literals : day_lists) {
      LinearExpr day_load;
      for (Literal literal : literals) day_load.add_literal(literal);
      // Day load - maximum <= 0 on each day, so the maximum is at least the busiest day's load.
      day_load.add_expr(LinearExpr::from_weighted_literal(maximum, -1));
      model.add_linear_constraint(std::move(day_load), ModelBuilder::kNoLowerBound, 0);
    }
    objective.add_expr(LinearExpr::from_weighted_literal(maximum, weight));
    // Each of the teacher's lessons takes one of the literals of some day.
    if (const auto found = lessons.find(teacher.id); found != lessons.end() && found->second > 0) {
      const auto teaching_days = static_cast<std::int64_t>(day_lists.size());
      // Lessons divided by days, rounded up: 11 lessons over 4 days give 10 / 4 + 1 = 3, since
      // four days of 2 hold only 8. The cap keeps the floor within the variable's domain.
      floors.push_back({maximum, std::min(most_periods, (found->second - 1) / teaching_days + 1)});
    }
  }
  return floors;
}

void hold_busiest_days_to_floors(ModelBuilder& model, const std::vector<BusiestDayFloor>& floors) {
  cp_sat::CpModelProto& proto = model.mutable_model();
  for (const BusiestDayFloor& floor : floors) {
    // Entry 0 of a CP-SAT domain is the lower end of its first interval; the upper end stays as it
    // was.
    proto.mutable_variables(floor.busiest_day)->set_domain(0, floor.least);
  }
}

}  // namespace tessaryn::optimizer
