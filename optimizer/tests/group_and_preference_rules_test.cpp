/*
 * Checks the constraints and costs that the group and preference rules add to a model, without
 * running a solver. Each test creates the lesson or teacher literals by hand, calls one rule
 * function, and then asks find_violation whether a complete assignment keeps the constraints.
 * Assignments are plain vectors indexed by variable number, so the tests depend on the order in
 * which variables are created: first their own literals, then the helper variables of the rule.
 * Where a rule has a cost, the objective or the helper values are checked as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "cp_sat/tests/model_checker.hpp"
#include "optimizer/src/model/group_rules.hpp"
#include "optimizer/src/model/preference_rules.hpp"
#include "optimizer/tests/input_fixtures.hpp"

namespace tessaryn::optimizer {
namespace {

using namespace testing;
using cp_sat::testing::find_violation;
using domain::DayOfWeek;

// One class group with a `before` and an `after` requirement on one day of three periods,
// one placement literal per requirement and period: before 0-2, after 3-5.
struct FollowsFixture {
  OptimizerInput input;
  TimetableVars vars;
  cp_sat::ModelBuilder model;

  FollowsFixture(int before_lessons, int after_lessons, bool gap_after_first, bool allow_break) {
    for (std::uint32_t p = 0; p < 3; ++p) {
      InputSlot slot{at(8 + p),    at(9 + p),        0, domain::SlotKind::Class,
                     std::nullopt, DayOfWeek::Monday};
      // The slots otherwise touch, each ending when the next starts. Ending the first at 8:50
      // leaves ten minutes before the 9:00 slot, which counts as a break.
      if (gap_after_first && p == 0) slot.end_time = at(8, 50);
      input.time_slots.push_back(slot);
    }
    input.class_groups = {class_group(
        20, 20, {requirement(1, before_lessons, id(100)), requirement(2, after_lessons, id(101))})};
    input.follows_groups = {
        InputFollowsGroup{"Then", id(50), domain::GroupMember::requirement(id(20), id(1)),
                          domain::GroupMember::requirement(id(20), id(2)), allow_break}};
    // Subjects outside and slots inside: this order gives subject 1 the variables 0-2 and subject
    // 2 the variables 3-5, which allows() relies on.
    for (std::uint16_t subject : {1, 2}) {
      for (const InputSlot& slot : input.time_slots) {
        vars.lesson_placements.push_back({slot, RoomChoice::pool(20), id(20), id(subject), id(100),
                                          model.new_bool_var(), std::nullopt});
      }
    }
    // Runs last, because the rule reads the placements and the follows group set up above.
    add_follows_groups(model, input, vars, RequirementSeries(vars.lesson_placements));
  }

  // "BA." : before in period 0, after in period 1, nothing in period 2.
  bool allows(const std::string& periods) const {
    // One value per placement literal. The rule must add no variables of its own, or this vector
    // would be too short for the model.
    std::vector<std::int64_t> values(6, 0);
    for (int p = 0; p < 3; ++p) {
      if (periods[static_cast<std::size_t>(p)] == 'B') values[static_cast<std::size_t>(p)] = 1;
      if (periods[static_cast<std::size_t>(p)] == 'A') values[static_cast<std::size_t>(3 + p)] = 1;
    }
    return !find_violation(model.model(), values).has_value();
  }
};

// The side with fewer lessons is constrained, and "before" when the counts are equal. With 3
// before and 1 after, an "after" lesson needs a "before" or another "after" lesson directly ahead
// of it: "BA." and "BAA" pass, "B.A" does not. With 1 before and 3 after, the "before" lesson
// needs an "after" lesson next, while other "after" lessons are free, so "ABA" passes.
TEST(GroupRulesTest, FollowsHandOverCases) {
  struct Case {
    std::string name;
    int before, after;
    bool gap_after_first, allow_break;
    std::string periods;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"after constrained: after right after before", 3, 1, false, false, "BA.", true},
      {"after constrained: after in the first period", 3, 1, false, false, "AB.", false},
      {"after constrained: after not next to before", 3, 1, false, false, "B.A", false},
      {"after constrained: after's run goes on", 3, 1, false, false, "BAA", true},
      {"before constrained: before right before after", 1, 3, false, false, ".BA", true},
      {"before constrained: before in the last period", 1, 3, false, false, "A.B", false},
      {"before constrained: other after lessons anywhere", 1, 3, false, false, "ABA", true},
      {"equal counts constrain before", 2, 2, false, false, "AB.", false},
      {"a break between: no hand-over", 3, 1, true, false, "BA.", false},
      {"a break between, allowed", 3, 1, true, true, "BA.", true},
      {"a run continues across the break", 3, 1, true, false, ".BA", true},
      {"nothing placed", 3, 1, false, false, "...", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FollowsFixture fixture(c.before, c.after, c.gap_after_first, c.allow_break);
    // One constraint per period, whichever side is constrained and whether or not there is a
    // break.
    EXPECT_EQ(fixture.model.model().constraints_size(), 3);
    EXPECT_EQ(fixture.allows(c.periods), c.allowed);
  }
}

// Every later member is compared with the first one, slot by slot. A member without a variable in
// a slot counts as not placed there, which forces the first member out of that slot too.
TEST(GroupRulesTest, SimultaneousMembersEqualTheFirstInEveryClassSlot) {
  OptimizerInput input;
  input.time_slots = {class_slot(DayOfWeek::Monday, 8), class_slot(DayOfWeek::Monday, 9),
                      break_slot(DayOfWeek::Monday, 10, 0)};
  input.simultaneous_groups = {InputSimultaneousGroup{
      "Together",
      {domain::GroupMember::requirement(id(20), id(1)), domain::GroupMember::elective_block(id(30)),
       domain::GroupMember::elective_block(id(31)),
       domain::GroupMember::requirement(id(21), id(1))},
      id(50)}};
  cp_sat::ModelBuilder model;
  TimetableVars vars;
  for (int p = 0; p < 2; ++p) {
    vars.lesson_placements.push_back({input.time_slots[static_cast<std::size_t>(p)],
                                      RoomChoice::pool(20), id(20), id(1), id(100),
                                      model.new_bool_var(), std::nullopt});
  }
  // Block 30 can be placed at 8 only; it has no variable for the 9:00 slot.
  vars.elective_block_vars = {
      ElectiveBlockVars{{{input.time_slots[0], model.new_bool_var()}}, {}, {}, id(30)}};
  add_simultaneous_groups(model, input, vars, RequirementSeries(vars.lesson_placements));
  // Members with variables: three (block 31 has none); two rules per Class slot.
  EXPECT_EQ(model.model().constraints_size(), 4);
  const auto allows = [&](std::vector<std::int64_t> values) {
    return !find_violation(model.model(), values).has_value();
  };
  // Variables: lesson at 8, lesson at 9, block at 8. The other group's requirement has none, so
  // every member is held to nothing.
  EXPECT_TRUE(allows({0, 0, 0}));
  // The lesson and block 30 agree at 8, but group 21's requirement has no variable there and
  // cannot join them.
  EXPECT_FALSE(allows({1, 0, 1}));
  // At 9 block 30 has no variable either, so the lesson may not stand there alone.
  EXPECT_FALSE(allows({0, 1, 0}));
}

// Builds one teacher day per pattern, works out by hand the values the helper variables should
// take, and checks that the model accepts them and that the cost is 750 for each idle period
// between busy ones.
TEST(PreferenceRulesTest, GapCostsOfCompactDays) {
  struct Case {
    std::string busy;  // per period of one day: 'x' busy, '.' idle, '-' cannot be busy
    int gaps;
    bool penalised;  // whether a run is penalised at all
  };
  for (const Case& c :
       {Case{"x.x", 1, true}, Case{"x..x", 2, true}, Case{"-xx-", 0, false}, Case{"x--x", 2, true},
        Case{"xx.xx.", 1, true}, Case{".x....", 0, true}, Case{"xxxxxx", 0, true}}) {
    SCOPED_TRACE(c.busy);
    OptimizerInput input;
    TimetableVars vars;
    cp_sat::ModelBuilder model;
    input.teachers = {teacher(100)};
    std::vector<Literal> literals;
    for (std::size_t p = 0; p < c.busy.size(); ++p) {
      const InputSlot slot = class_slot(DayOfWeek::Tuesday, static_cast<std::uint32_t>(8 + p));
      input.time_slots.push_back(slot);
      // The slot exists but gets no literal, so the teacher can never be busy in it.
      if (c.busy[p] == '-') continue;
      literals.push_back(model.new_bool_var());
      vars.teacher_slot_literals[{slot, id(100)}].push_back(literals.back());
    }
    cp_sat::LinearExpr objective;
    add_compact_teacher_days(model, input, vars, 750, objective);
    // "-xx-" leaves two possible periods with none between them, so no gap can arise and nothing
    // is added to the objective.
    if (!c.penalised) {
      EXPECT_EQ(objective.size(), 0u);
      continue;
    }
    // The indicators at their least values: busy before or at i, from i on, idle between.
    std::vector<std::int64_t> values(static_cast<std::size_t>(model.model().variables_size()), 0);
    std::size_t next_literal = 0;
    std::vector<int> busy;
    for (char period : c.busy) {
      busy.push_back(period == 'x' ? 1 : 0);
      if (period != '-') values[static_cast<std::size_t>(literals[next_literal++])] = period == 'x';
    }
    // The rule looks only at the stretch from the first to the last period that can be busy.
    // Periods marked '-' inside it still count as idle: "x--x" has a stretch of 4 and two gaps.
    const auto first_possible = c.busy.find_first_not_of('-');
    const auto last_possible = c.busy.find_last_not_of('-');
    const int n = static_cast<int>(last_possible - first_possible + 1);
    // The helpers follow the literals: n "before", n "after", then n - 2 gaps. For "x..x" the
    // literals are 0-3, "before" 4-7, "after" 8-11 and the gaps 12-13.
    Literal variable = static_cast<Literal>(literals.size());
    std::vector<int> before(static_cast<std::size_t>(n)), after(static_cast<std::size_t>(n));
    // Carried forward from the first period, while "after" below is carried back from the last.
    // For "x..x" both are 1 in all four periods.
    for (int i = 0; i < n; ++i) before[i] = busy[first_possible + i] || (i > 0 && before[i - 1]);
    for (int i = n - 1; i >= 0; --i)
      after[i] = busy[first_possible + i] || (i + 1 < n && after[i + 1]);
    for (int i = 0; i < n; ++i) values[static_cast<std::size_t>(variable++)] = before[i];
    // The "after" variables are numbered from the last period to the first, so they are filled in
    // that order.
    for (int i = n - 1; i >= 0; --i) values[static_cast<std::size_t>(variable++)] = after[i];
    std::int64_t cost = 0;
    // The first and last periods of the stretch cannot lie between two others and have no gap
    // variable. In "xx.xx." only period 2 is a gap; period 5 has nothing busy after it, so the
    // cost is 750.
    for (int i = 1; i + 1 < n; ++i) {
      const int gap = before[i] && after[i] && !busy[first_possible + i];
      values[static_cast<std::size_t>(variable++)] = gap;
      cost += 750 * gap;
    }
    // Confirms the assumed layout: every variable of the model has been given a value, and none is
    // left over.
    ASSERT_EQ(variable, model.model().variables_size());
    EXPECT_FALSE(find_violation(model.model(), values).has_value());
    EXPECT_EQ(cost, 750 * c.gaps);
    // A gap left unpaid breaks a rule.
    if (c.gaps > 0) {
      // The gap variables are the last n - 2. Clearing the first one that is set, with all else
      // unchanged, must break a constraint; otherwise the solver could leave gaps unpaid.
      for (Literal gap = variable - (n - 2); gap < variable; ++gap) {
        if (values[static_cast<std::size_t>(gap)] == 1) {
          values[static_cast<std::size_t>(gap)] = 0;
          EXPECT_TRUE(find_violation(model.model(), values).has_value());
          break;
        }
      }
    }
  }
}

// Follows one variable for a teacher's heaviest day: its cost, its bounds, the constraints that
// tie it to the days, and the later raising of its lower bound. The floor for teacher 100 is 4 + 3
// = 7 lessons over 3 days, rounded up to 3.
TEST(PreferenceRulesTest, LoadBalanceBoundsTheHeaviestDay) {
  OptimizerInput input;
  TimetableVars vars;
  cp_sat::ModelBuilder model;
  input.teachers = {teacher(100), teacher(101)};
  // Teacher 100 teaches four lessons and co-teaches three, over three days: at least three on
  // the busiest once every lesson is placed.
  input.class_groups = {
      class_group(20, 20, {requirement(1, 4, id(100)), requirement(2, 3, id(102), id(100))}),
      class_group(21, 20, {requirement(1, 1, id(101))})};
  // Monday six periods, Tuesday and Wednesday four.
  for (int day = 0; day < 3; ++day) {
    for (int p = 0; p < (day == 0 ? 6 : 4); ++p) {
      const InputSlot slot =
          class_slot(static_cast<DayOfWeek>(day), static_cast<std::uint32_t>(8 + p));
      input.time_slots.push_back(slot);
      // Only the first three periods of each day get a literal for teacher 100: variables 0-2 on
      // Monday, 3-5 on Tuesday and 6-8 on Wednesday.
      if (p < 3) vars.teacher_slot_literals[{slot, id(100)}].push_back(model.new_bool_var());
    }
  }
  // Teacher 101 is busy on one day only: nothing for that teacher.
  vars.teacher_slot_literals[{input.time_slots[0], id(101)}].push_back(model.new_bool_var());
  cp_sat::LinearExpr objective;
  const std::vector<BusiestDayFloor> floors =
      add_teacher_load_balance(model, input, vars, 775, objective);
  // A single term, for teacher 100: a teacher with one possible day has nothing to balance.
  ASSERT_EQ(objective.size(), 1u);
  EXPECT_EQ(objective.coeffs()[0], 775);
  const int maximum = objective.vars()[0];
  ASSERT_EQ(floors.size(), 1u);
  EXPECT_EQ(floors[0].busiest_day, maximum);
  EXPECT_EQ(floors[0].least, 3);
  EXPECT_EQ(model.model().variables(maximum).domain(0), 0);  // until every lesson must be placed
  EXPECT_EQ(model.model().variables(maximum).domain(1), 6);
  // One constraint for each of the three days, holding the maximum at or above that day's lessons.
  EXPECT_EQ(model.model().constraints_size(), 3);
  std::vector<std::int64_t> values(static_cast<std::size_t>(model.model().variables_size()), 0);
  for (int i = 0; i < 3; ++i) values[static_cast<std::size_t>(i)] = 1;  // three lessons on Monday
  values[3] = 1;                                                        // one on Tuesday
  // Monday has three lessons, so a maximum of 2 breaks its constraint and 3 keeps it.
  values[static_cast<std::size_t>(maximum)] = 2;
  EXPECT_TRUE(find_violation(model.model(), values).has_value());
  values[static_cast<std::size_t>(maximum)] = 3;
  EXPECT_FALSE(find_violation(model.model(), values).has_value());
  // Raises the lower bound from 0 to the floor. This is a separate step because a roster with
  // unplaced lessons may have a lighter busiest day than 3. The assignment above has exactly 3 and
  // still fits.
  hold_busiest_days_to_floors(model, floors);
  EXPECT_EQ(model.model().variables(maximum).domain(0), 3);
  EXPECT_FALSE(find_violation(model.model(), values).has_value());
}

}  // namespace
}  // namespace tessaryn::optimizer
