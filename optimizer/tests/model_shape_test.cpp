/*
 * Pins down what build_model makes of tiny hand-made schools, small enough for the expected
 * numbers to be worked out by hand. Tables of cases feed two of the tests: one compares variable,
 * constraint and relaxation counts and the largest rule penalty, the other the exact text of the
 * error for input that cannot be modelled. Two further tests count how often a build asks its stop
 * callback, then repeat the build with a yes at chosen questions and expect no model and no
 * further question.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "optimizer/src/model/build_model.hpp"
#include "optimizer/src/model/create_timetable_vars.hpp"
#include "optimizer/tests/input_fixtures.hpp"
#include "optimizer/tests/model_test_support.hpp"
#include "optimizer/tests/small_schools.hpp"

namespace tessaryn::optimizer {
namespace {

using namespace testing;
using domain::DayOfWeek;

// Starting point of the cases: slots and plain objectives, nothing else. Each case adds just the
// entities its rule needs, so that a changed count points to that rule.
OptimizerInput base_input(std::vector<InputSlot> slots) {
  OptimizerInput input;
  input.time_slots = std::move(slots);
  input.rostering_objectives = plain_objectives();
  return input;
}

// One school with the exact size of its model. The counts are totals, so an additional helper
// variable or constraint in the builder fails the case even when the model still means the same.
struct ShapeCase {
  std::string name;
  OptimizerInput input;
  int variables;
  int constraints;
  // Relaxation kind to number of records. The maps are compared whole, so a kind that is not
  // listed must not occur in the model.
  std::map<int, int> relaxation_kinds;
  // Sum over the relaxations of the unit price times the most units that can be missing or in
  // excess. Kind 3 adds nothing to it: the first case has one such record and expects 0.
  std::int64_t max_rule_penalty;
};

std::vector<ShapeCase> shape_cases() {
  std::vector<ShapeCase> cases;
  {
    OptimizerInput input = base_input(week(1, 2));
    input.teachers = {teacher(1)};
    input.rooms = {general_room(10, 30)};
    // Two possible placements and one kind 3 relaxation give the 3 variables.
    input.class_groups = {class_group(20, 20, {requirement(1, 2, id(1))})};
    cases.push_back({"one requirement in two slots", input, 3, 2, {{3, 1}}, 0});
  }
  {
    OptimizerInput input = base_input(week(1, 1));
    input.teachers = {teacher(1), teacher(2), teacher(3)};
    // One slot and one dedicated room for three lessons of subject 1: up to 3 - 1 = 2 lessons are
    // over, hence 2 * 50000. The general room does not lower the excess. Variables: 3 placements,
    // 3 relaxations of kind 3 and 1 of kind 7.
    input.rooms = {dedicated_room(10, 30, {id(1)}), general_room(11, 30)};
    input.class_groups = {class_group(20, 20, {requirement(1, 1, id(1))}),
                          class_group(21, 20, {requirement(1, 1, id(2))}),
                          class_group(22, 20, {requirement(1, 1, id(3))})};
    cases.push_back(
        {"three lessons share one dedicated room", input, 7, 4, {{3, 3}, {7, 1}}, 2 * 50000});
  }
  {
    OptimizerInput input = base_input(week(1, 1));
    input.teachers = {teacher(1), teacher(2), teacher(3)};
    // Only the room of 30 seats holds a group of 28, so two lessons compete for one room and the
    // excess is 2 - 1 = 1. The group of 10 fits every room and adds no second pool relaxation.
    input.rooms = {general_room(10, 30), general_room(11, 25), general_room(12, 20)};
    input.class_groups = {class_group(20, 28, {requirement(1, 1, id(1))}),
                          class_group(21, 28, {requirement(1, 1, id(2))}),
                          class_group(22, 10, {requirement(1, 1, id(3))})};
    cases.push_back(
        {"two 28-seat lessons for one room of 30", input, 7, 4, {{3, 3}, {6, 1}}, 50000});
  }
  {
    const EntityId turn = id(90);
    OptimizerInput input = base_input({class_slot(DayOfWeek::Monday, 8, 2, turn)});
    InputTeacher duty = teacher(1);
    // Only this teacher has a duty for the turn, so there is one duty variable beside the
    // relaxation. The penalty still counts both required places, 2 * 25000, since the teacher may
    // be left out too.
    duty.on_call_by_turn = {{turn, 1}};
    input.teachers = {duty, teacher(2)};
    cases.push_back({"on-call slot needing two of one teacher", input, 2, 2, {{4, 1}}, 2 * 25000});
  }
  {
    OptimizerInput input = base_input(
        {class_slot(DayOfWeek::Monday, 8), break_slot(DayOfWeek::Monday, 9, 0, 1, id(90))});
    InputTeacher duty = teacher(1);
    // The break slot needs one teacher, so the penalty is 1 * 25000 although the teacher owes two
    // duties of that turn. The entry with 0 duties adds neither a variable nor a relaxation.
    duty.on_call_by_turn = {{id(90), 2}, {id(91), 0}};
    input.teachers = {duty};
    cases.push_back({"on-call duty in a break slot", input, 2, 2, {{4, 1}}, 25000});
  }
  {
    OptimizerInput input = base_input(week(1, 2));
    input.teachers = {teacher(1), teacher(2), teacher(3)};
    // Independent teachers each get their own variable per slot: 3 * 2 = 6, plus one relaxation
    // per teacher, makes 9. Each teacher can miss both hours, hence 3 * 2 * 15000.
    input.complementary_activities = {
        InputComplementaryActivity{"Library",
                                   {id(1), id(2), id(3)},
                                   id(40),
                                   2,
                                   domain::ComplementaryScheduling::Independent,
                                   false}};
    cases.push_back(
        {"independent activity of three teachers", input, 9, 3, {{5, 3}}, 3 * 2 * 15000});
  }
  {
    OptimizerInput input = base_input(week(1, 2));
    input.teachers = {teacher(1), teacher(2), teacher(3)};
    // A missing hour of a joint activity is charged once, not per teacher: 1 * 15000. With the two
    // shared literals, the single relaxation makes 3 variables.
    input.complementary_activities = {
        InputComplementaryActivity{"Meeting",
                                   {id(1), id(2), id(3)},
                                   id(40),
                                   1,
                                   domain::ComplementaryScheduling::Together,
                                   false},
        InputComplementaryActivity{
            "Idle", {id(1)}, id(41), 0, domain::ComplementaryScheduling::Together, false}};
    // Two shared literals, each listed under three teachers; the 0-hour activity gets nothing.
    cases.push_back({"together activity", input, 3, 1, {{5, 1}}, 15000});
  }
  {
    OptimizerInput input = base_input(week(1, 2));
    input.teachers = {teacher(1)};
    input.rooms = {general_room(10, 30)};
    input.class_groups = {class_group(20, 20, {requirement(1, 1, id(1))})};
    // Only the first entry yields a kind 0 relaxation. The second names teacher 2, who is not in
    // this school, and the third is Strong, which is not a rule that can be bent.
    input.teacher_slot_avoidances = {
        {input.time_slots[0], id(1), domain::TeacherSlotAvoidanceLevel::Blocked},
        {input.time_slots[1], id(2), domain::TeacherSlotAvoidanceLevel::Blocked},
        {input.time_slots[1], id(1), domain::TeacherSlotAvoidanceLevel::Strong}};
    cases.push_back({"a Blocked slot of a teaching teacher", input, 4, 3, {{0, 1}, {3, 1}}, 20000});
  }
  {
    OptimizerInput input =
        base_input({class_slot(DayOfWeek::Monday, 8), class_slot(DayOfWeek::Monday, 9),
                    class_slot(DayOfWeek::Monday, 10), class_slot(DayOfWeek::Tuesday, 8),
                    class_slot(DayOfWeek::Tuesday, 9)});
    input.teachers = {teacher(1)};
    input.rooms = {general_room(10, 30)};
    input.class_groups = {class_group(20, 20, {requirement(1, 4, id(1))})};
    // Monday has three slots and Tuesday two, so a minimum of 3 can be met on Monday only and one
    // kind 2 relaxation is expected. Five placements and two relaxations give 7 variables; the
    // largest shortfall is 3 slots, hence 3 * 10000.
    input.rostering_objectives.min_daily_teaching_slots = {true, 3};
    cases.push_back({"daily minimum of 3 only where 3 slots are usable",
                     input,
                     7,
                     4,
                     {{2, 1}, {3, 1}},
                     3 * 10000});
  }
  {
    OptimizerInput input = base_input(week(1, 2));
    input.teachers = {teacher(1), teacher(2)};
    input.rooms = {general_room(10, 30)};
    input.class_groups = {class_group(20, 20, {requirement(1, 2, id(1))})};
    // With a cap of 0, both lessons of teacher 1 are over it: 2 * 10000. Teacher 2 has no lessons
    // and so gets no cap relaxation.
    input.rostering_objectives.max_weekly_in_school_slots = {true, 0, false};
    cases.push_back(
        {"weekly cap only for a busy teacher", input, 4, 3, {{1, 1}, {3, 1}}, 2 * 10000});
  }
  {
    OptimizerInput input = base_input(week(1, 2));
    input.teachers = {teacher(1)};
    input.rooms = {general_room(10, 30)};
    input.class_groups = {class_group(20, 20, {requirement(1, 2, id(1))})};
    // A pin in the input can be bent: it gets a kind 8 relaxation priced at 1000000, far above the
    // other unit prices in this table.
    input.roster_pins = {{InputPin::Session{input.time_slots[0], id(20), id(1)}}};
    cases.push_back({"a session pin", input, 4, 3, {{3, 1}, {8, 1}}, 1000000});
  }
  {
    OptimizerInput input = base_input(week(1, 2));
    input.teachers = {teacher(1), teacher(2)};
    input.rooms = {general_room(10, 30), general_room(11, 30)};
    input.class_groups = {class_group(20, 20, {}), class_group(21, 20, {})};
    // The 7 variables are 2 for the block's slots, 2 * 2 for its subjects in them and 1
    // relaxation.
    input.elective_blocks = {
        InputElectiveBlock{"Languages",
                           {{id(5), id(1), std::nullopt}, {id(6), id(2), std::nullopt}},
                           domain::BlockPattern::spread(),
                           {id(20), id(21)},
                           id(30),
                           1}};
    // Two block slots and two subjects in each: one count and four coupling rules.
    cases.push_back({"an elective block of two subjects", input, 7, 6, {{3, 1}}, 0});
  }
  {
    OptimizerInput input = base_input(week(1, 2));
    input.teachers = {teacher(1)};
    input.rooms = {general_room(10, 30)};
    input.class_groups = {class_group(20, 20, {requirement(1, 2, id(1))}),
                          class_group(21, 20, {requirement(2, 2, id(1))})};
    // The block takes away group 21's placement in slot 1, so 2 + 1 placements remain. Its
    // requirement of two lessons can then no longer be met in full, yet the build succeeds.
    input.class_group_slot_blocks = {{input.time_slots[1], id(21)}};
    // Three placements; the shared teacher is exclusive in slot 0, and slot 0's two pool
    // lessons exceed the one room.
    cases.push_back(
        {"a shared teacher and a blocked class-group slot", input, 6, 5, {{3, 2}, {6, 1}}, 50000});
  }
  return cases;
}

TEST(ModelShapeTest, VariableRuleAndRelaxationCountsOfSmallSchools) {
  for (const ShapeCase& shape : shape_cases()) {
    SCOPED_TRACE(shape.name);
    auto model = build_model(shape.input, false, {});
    // Reading the model below needs a value. A failed assertion leaves the whole test, so the
    // cases after it do not run.
    ASSERT_TRUE(model.has_value()) << model.error().message();
    EXPECT_EQ(model->builder.model().variables_size(), shape.variables);
    EXPECT_EQ(model->builder.model().constraints_size(), shape.constraints);
    EXPECT_EQ(relaxation_kind_counts(*model), shape.relaxation_kinds);
    EXPECT_EQ(model->max_rule_penalty, shape.max_rule_penalty);
  }
}

// With slots but no teachers, groups or activities there is nothing to bend, so even a build with
// the flag set to true must leave the penalty objective empty.
TEST(ModelShapeTest, EmptySchoolHasNoRelaxationsAndNoPenalty) {
  auto model = build_model(base_input(week(5, 6)), true, {});
  ASSERT_TRUE(model.has_value());
  EXPECT_TRUE(model->relaxations.empty());
  EXPECT_EQ(model->penalty_objective.size(), 0u);
  EXPECT_EQ(model->max_rule_penalty, 0);
}

struct SetupErrorCase {
  std::string name;
  OptimizerInput input;
  // Handed to build_model as its third argument, apart from the pins in the input.
  std::vector<InputPin> required_pins;
  std::string message;
};

std::vector<SetupErrorCase> setup_error_cases() {
  // The ids are written in hexadecimal: 20 is 14, 21 is 15 and 30 is 1e.
  const std::string g1 = "00000000-0000-0000-0000-000000000014";  // id(20)
  const std::string g2 = "00000000-0000-0000-0000-000000000015";  // id(21)
  const std::string s1 = "00000000-0000-0000-0000-000000000001";
  const std::string s5 = "00000000-0000-0000-0000-000000000005";
  const std::string t9 = "00000000-0000-0000-0000-000000000009";
  const std::string block = "00000000-0000-0000-0000-00000000001e";  // id(30)
  std::vector<SetupErrorCase> cases;
  // Each case copies this valid base and spoils its own copy, so no change reaches the next case.
  OptimizerInput base = base_input(week(1, 2));
  base.teachers = {teacher(1)};
  base.rooms = {general_room(10, 30)};
  {
    OptimizerInput input = base;
    input.class_groups = {class_group(20, 20, {requirement(1, 1, std::nullopt)})};
    cases.push_back({"requirement without teacher",
                     input,
                     {},
                     "class group " + g1 + " subject " + s1 + " has no teacher assigned"});
  }
  {
    OptimizerInput input = base;
    // Both faults are present: teacher 9 is unknown and 40 pupils exceed the room's 30 seats. The
    // expected text fixes the order of the checks.
    input.class_groups = {class_group(20, 40, {requirement(1, 1, id(9))})};
    cases.push_back({"unknown teacher before the room check",
                     input,
                     {},
                     "pre-assigned teacher " + t9 + " not found in teacher list"});
  }
  {
    OptimizerInput input = base;
    // The general room would seat all 25, but a subject with a dedicated room does not fall back
    // to it. Group 21 lacks a teacher as well; group 20 comes first and its error is the one
    // reported.
    input.rooms = {dedicated_room(11, 20, {id(1)}), general_room(10, 30)};
    input.class_groups = {class_group(20, 25, {requirement(1, 1, id(1))}),
                          class_group(21, 20, {requirement(2, 1, std::nullopt)})};
    cases.push_back({"dedicated room too small, the first error wins",
                     input,
                     {},
                     "no valid room found for class group " + g1 + " subject " + s1});
  }
  {
    OptimizerInput input = base;
    input.class_groups = {class_group(21, 35, {requirement(1, 1, id(1))})};
    cases.push_back({"general rooms too small",
                     input,
                     {},
                     "no valid room found for class group " + g2 + " subject " + s1});
  }
  {
    OptimizerInput input = base;
    input.elective_blocks = {InputElectiveBlock{"Block",
                                                {{id(5), std::nullopt, std::nullopt}},
                                                domain::BlockPattern::spread(),
                                                {},
                                                id(30),
                                                1}};
    cases.push_back({"elective subject without teacher",
                     input,
                     {},
                     "elective block " + block + " subject " + s5 + " has no teacher assigned"});
  }
  {
    OptimizerInput input = base;
    // The only room is dedicated to subject 1, so subject 5 has none at all.
    input.rooms = {dedicated_room(11, 20, {id(1)})};
    input.elective_blocks = {InputElectiveBlock{
        "Block", {{id(5), id(1), std::nullopt}}, domain::BlockPattern::spread(), {}, id(30), 1}};
    cases.push_back({"elective subject without any room",
                     input,
                     {},
                     "no valid room found for elective block " + block + " subject " + s5});
  }
  {
    OptimizerInput input = base;
    input.class_groups = {class_group(20, 20, {requirement(1, 1, id(1))})};
    // The group's one requirement uses id 1 for both subject and teacher, so the pin's last id, 2,
    // matches no lesson. A stale pin is an error here, not a relaxation.
    input.roster_pins = {{InputPin::Session{input.time_slots[0], id(20), id(2)}}};
    cases.push_back(
        {"pin of a lesson that is no longer required",
         input,
         {},
         "the pin on " + g1 + " references a session that no longer exists at its pinned slot"});
  }
  {
    OptimizerInput input = base;
    input.class_groups = {class_group(20, 20, {})};
    // Slot 0 is closed to the block through its member group, while slot 1 stays open. The block
    // itself can still be placed, so the error comes from the pin alone.
    input.class_group_slot_blocks = {{input.time_slots[0], id(20)}};
    input.elective_blocks = {InputElectiveBlock{"Block",
                                                {{id(5), id(1), std::nullopt}},
                                                domain::BlockPattern::spread(),
                                                {id(20)},
                                                id(30),
                                                1}};
    const InputPin pin{InputPin::ElectiveBlockSlot{input.time_slots[0], id(30)}};
    cases.push_back(
        {"required block pin on a blocked slot",
         input,
         {pin},
         "the pin on " + block + " references a session that no longer exists at its pinned slot"});
  }
  return cases;
}

TEST(ModelShapeTest, SetupErrorsWithTheirTexts) {
  for (const SetupErrorCase& error_case : setup_error_cases()) {
    SCOPED_TRACE(error_case.name);
    auto model = build_model(error_case.input, false, error_case.required_pins);
    ASSERT_FALSE(model.has_value());
    EXPECT_EQ(model.error().message(), error_case.message);
  }
}

// The result is nested: the outer level holds a setup error or an answer, and the inner one is
// empty when the build was stopped. The first build never stops and only counts the questions.
TEST(ModelShapeTest, ABuildAsksForTheStopBetweenItsStepsAndEndsAtTheFirstYes) {
  const OptimizerInput input = small_school(3);
  int asked = 0;
  auto whole = build_model_unless_stopped(input, true, {}, [&] {
    ++asked;
    return false;
  });
  ASSERT_TRUE(whole.has_value());
  ASSERT_TRUE(whole->has_value());
  // Asking for the stop must not change the model, so its size is compared with that of the plain
  // build.
  EXPECT_EQ((*whole)->builder.model().variables_size(),
            build_model(input, true, {})->builder.model().variables_size());
  // Keeps the three stopping points below meaningful: with 0 or 1 questions, asked / 2 would be 0
  // and the callback would never say yes.
  ASSERT_GE(asked, 3);
  for (int yes_at : {1, asked / 2, asked}) {
    SCOPED_TRACE(yes_at);
    int calls = 0;
    // Says yes exactly once. A build that ignored it and asked again would push calls past yes_at
    // and fail the last check.
    auto stopped = build_model_unless_stopped(input, true, {}, [&] { return ++calls == yes_at; });
    ASSERT_TRUE(stopped.has_value());
    EXPECT_FALSE(stopped->has_value());
    EXPECT_EQ(calls, yes_at);
  }
}

TEST(ModelShapeTest, CreatingTheVariablesAsksForTheStopPerClassGroupAndEndsAtTheFirstYes) {
  // Creating the variables of a large school takes a while: a stop is seen within it.
  const OptimizerInput input = small_school(4);
  cp_sat::ModelBuilder whole_model;
  int asked = 0;
  auto whole = create_timetable_vars(whole_model, input, [&] {
    ++asked;
    return false;
  });
  ASSERT_TRUE(whole.has_value());
  ASSERT_TRUE(whole->has_value());
  // More questions than class groups shows that the stop is asked for within the loop over the
  // groups and not just around it.
  EXPECT_GT(asked, static_cast<int>(input.class_groups.size()));
  for (int yes_at : {1, 2, asked}) {
    SCOPED_TRACE(yes_at);
    // A fresh builder per round, so that variables left by an earlier stopped round do not count.
    cp_sat::ModelBuilder model;
    int calls = 0;
    auto stopped = create_timetable_vars(model, input, [&] { return ++calls == yes_at; });
    ASSERT_TRUE(stopped.has_value());
    EXPECT_FALSE(stopped->has_value());
    EXPECT_EQ(calls, yes_at);
    // Shows that the stop really cuts the work short. The check is limited to the early yes,
    // because at the last question all variables may already exist.
    if (yes_at == 2) {
      EXPECT_LT(model.model().variables_size(), whole_model.model().variables_size());
    }
  }
}

}  // namespace
}  // namespace tessaryn::optimizer
