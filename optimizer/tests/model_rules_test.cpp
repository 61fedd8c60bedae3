/*
 * Builds models of tiny schools and judges hand-written assignments against them, without running
 * a solver. A test looks up the literals of placements and relaxations, sets those that describe
 * one timetable, and checks whether a constraint is violated and what the penalty adds up to. A
 * relaxation holds the amount by which a rule is missed, so such a timetable is valid only once
 * that amount is set, and its price then appears in the penalty. Rules without a relaxation, such
 * as one place per teacher and slot, must come out as violations.
 */
#include <gtest/gtest.h>

#include <string>

#include "optimizer/src/model/build_model.hpp"
#include "optimizer/src/model/objective_weights.hpp"
#include "optimizer/tests/input_fixtures.hpp"
#include "optimizer/tests/model_test_support.hpp"

namespace tessaryn::optimizer {
namespace {

using namespace testing;
using cp_sat::testing::find_violation;
using domain::DayOfWeek;

// Teachers, rooms and class groups start empty; each test must add them before it calls built,
// since the model is made from the input as it stands then.
OptimizerInput school(std::vector<InputSlot> slots) {
  OptimizerInput input;
  input.time_slots = std::move(slots);
  input.rostering_objectives = plain_objectives();
  return input;
}

// The error text is read only when the check fails, because the streamed part of a gtest
// expectation is not evaluated on success.
TimetableModel built(const OptimizerInput& input, bool with_preferences = false) {
  auto model = build_model(input, with_preferences, {});
  EXPECT_TRUE(model.has_value()) << model.error().message();
  return std::move(*model);
}

// Picks the nth relaxation of a kind in model order. An index out of range throws at the lookup,
// so a test cannot go on with an unrelated literal.
Literal relaxation_literal(const TimetableModel& model, std::uint8_t kind, std::size_t nth = 0) {
  return relaxations_of_kind(model, kind).at(nth)->literal();
}

// Returns the first match by group and slot and ignores the subject, so it suits groups with a
// single requirement. The 0 after the failure only lets the function return; the test has already
// failed.
Literal placement(const TimetableModel& model, const EntityId& group, const InputSlot& slot) {
  for (const LessonPlacement& p : model.vars.lesson_placements) {
    if (p.class_group_id == group && p.slot == slot) return p.literal;
  }
  ADD_FAILURE() << "no placement";
  return 0;
}

// Compares the penalty objective alone; preference costs are not part of the expected number.
void expect_valid(const TimetableModel& model, const Assignment& assignment, std::int64_t penalty) {
  const auto violation = find_violation(model.builder.model(), assignment.values);
  EXPECT_FALSE(violation.has_value()) << *violation;
  EXPECT_EQ(expression_value(model.penalty_objective, assignment.values), penalty);
}

// Any violation satisfies this, whichever constraint it comes from. An assignment passed here
// should therefore break just the rule under test and pay for everything else it misses, or the
// test could pass for the wrong reason.
void expect_invalid(const TimetableModel& model, const Assignment& assignment) {
  EXPECT_TRUE(find_violation(model.builder.model(), assignment.values).has_value());
}

// Two lessons are required over three days of one slot each. Placed lessons and shortfall must add
// up to 2, and each missing lesson costs 200000, so an empty timetable costs 400000.
TEST(ModelRulesTest, WeeklyLessonsArePlacedOrPaidAndNeverExceeded) {
  OptimizerInput input = school(week(3, 1));
  input.teachers = {teacher(1)};
  input.rooms = {general_room(10, 30)};
  input.class_groups = {class_group(20, 20, {requirement(1, 2, id(1))})};
  const TimetableModel model = built(input);
  const Literal shortfall = relaxation_literal(model, 3);
  const Literal first = placement(model, id(20), input.time_slots[0]);
  const Literal second = placement(model, id(20), input.time_slots[1]);
  const Literal third = placement(model, id(20), input.time_slots[2]);

  expect_valid(model, Assignment(model).set(first).set(second), 0);
  expect_valid(model, Assignment(model).set(first).set(shortfall, 1), 200000);
  expect_valid(model, Assignment(model).set(shortfall, 2), 400000);
  // One lesson with no shortfall reaches only 1 of 2. The three lessons in the next case sit on
  // three different days, so they clash neither with each other nor with the spread pattern, and
  // only the weekly count is exceeded.
  expect_invalid(model, Assignment(model).set(first));
  expect_invalid(model, Assignment(model).set(first).set(second).set(third));
}

// Teacher 1 is shared by both groups, and group 20 has lessons with both teachers. Every case
// places all three lessons and there are two rooms, so no shortfall or room shortage can be the
// cause of a violation.
TEST(ModelRulesTest, TeachersAndClassGroupsAreInOnePlaceAtATime) {
  OptimizerInput input = school(week(1, 2));
  input.teachers = {teacher(1), teacher(2)};
  input.rooms = {general_room(10, 30), general_room(11, 30)};
  input.class_groups = {class_group(20, 20, {requirement(1, 1, id(1)), requirement(2, 1, id(2))}),
                        class_group(21, 20, {requirement(3, 1, id(1))})};
  const TimetableModel model = built(input);
  // Group 20 has two subjects, so the lookup must match the subject as well; by group and slot
  // alone it would return the same lesson for both.
  const auto lesson = [&](const EntityId& group, const EntityId& subject, const InputSlot& slot) {
    for (const LessonPlacement& p : model.vars.lesson_placements) {
      if (p.class_group_id == group && p.subject_id == subject && p.slot == slot) return p.literal;
    }
    return Literal{-1};
  };
  const InputSlot& s0 = input.time_slots[0];
  const InputSlot& s1 = input.time_slots[1];
  expect_valid(model,
               Assignment(model)
                   .set(lesson(id(20), id(1), s0))
                   .set(lesson(id(20), id(2), s1))
                   .set(lesson(id(21), id(3), s1)),
               0);
  // The shared teacher twice in slot 0.
  expect_invalid(model, Assignment(model)
                            .set(lesson(id(20), id(1), s0))
                            .set(lesson(id(20), id(2), s1))
                            .set(lesson(id(21), id(3), s0)));
  // The class group twice in slot 0.
  expect_invalid(model, Assignment(model)
                            .set(lesson(id(20), id(1), s0))
                            .set(lesson(id(20), id(2), s0))
                            .set(lesson(id(21), id(3), s1)));
}

TEST(ModelRulesTest, RoomsDoubleBookedOrShortOfSeatsArePaid) {
  {
    // Three lessons of subject 1 fall in the only slot and compete for the one room dedicated to
    // it. Two are left without a room, so an amount of 1 is still a violation and 2 makes it
    // valid, at 50000 each.
    OptimizerInput input = school(week(1, 1));
    input.teachers = {teacher(1), teacher(2), teacher(3)};
    input.rooms = {dedicated_room(10, 30, {id(1)})};
    input.class_groups = {class_group(20, 20, {requirement(1, 1, id(1))}),
                          class_group(21, 20, {requirement(1, 1, id(2))}),
                          class_group(22, 20, {requirement(1, 1, id(3))})};
    const TimetableModel model = built(input);
    Assignment all(model);
    for (const LessonPlacement& p : model.vars.lesson_placements) all.set(p.literal);
    expect_invalid(model, all);
    all.set(relaxation_literal(model, 7), 1);
    expect_invalid(model, all);
    all.set(relaxation_literal(model, 7), 2);
    expect_valid(model, all, 2 * 50000);
  }
  {
    // There are as many rooms as lessons, so the shortage is one of seats. Both groups of 28 fit
    // only the room of 30, while the group of 10 fits in any of the three, which leaves one lesson
    // short.
    OptimizerInput input = school(week(1, 1));
    input.teachers = {teacher(1), teacher(2), teacher(3)};
    input.rooms = {general_room(10, 30), general_room(11, 25), general_room(12, 20)};
    input.class_groups = {class_group(20, 28, {requirement(1, 1, id(1))}),
                          class_group(21, 28, {requirement(1, 1, id(2))}),
                          class_group(22, 10, {requirement(1, 1, id(3))})};
    const TimetableModel model = built(input);
    Assignment all(model);
    for (const LessonPlacement& p : model.vars.lesson_placements) all.set(p.literal);
    expect_invalid(model, all);
    all.set(relaxation_literal(model, 6), 1);
    expect_valid(model, all, 50000);
    // One 28-seat lesson dropped instead: seated without a shortage.
    Assignment dropped(model);
    // Index 1 is the shortfall of group 21, the second class group, whose lesson is the one left
    // out. Dropping it costs 200000, four times the 50000 for the missing seats.
    dropped.set(placement(model, id(20), input.time_slots[0]))
        .set(placement(model, id(22), input.time_slots[0]))
        .set(relaxation_literal(model, 3, 1), 1);
    expect_valid(model, dropped, 200000);
  }
}

// Teacher 1 has the only on-call allowance, one duty in the turn, while the first slot asks for
// two teachers. Teacher 2 has both the lesson and the library hour and is Blocked in the first
// slot, so with two slots for two tasks, placing both means paying for the blocked one.
TEST(ModelRulesTest, OnCallCoverLimitsActivitiesAndBlockedSlots) {
  const EntityId turn = id(90);
  OptimizerInput input = school(
      {class_slot(DayOfWeek::Monday, 8, 2, turn), class_slot(DayOfWeek::Monday, 9, 0, turn)});
  InputTeacher duty = teacher(1);
  duty.on_call_by_turn = {{turn, 1}};
  input.teachers = {duty, teacher(2)};
  input.rooms = {general_room(10, 30)};
  input.class_groups = {class_group(20, 20, {requirement(1, 1, id(2))})};
  input.complementary_activities = {InputComplementaryActivity{
      "Library", {id(2)}, id(40), 1, domain::ComplementaryScheduling::Independent, false}};
  input.teacher_slot_avoidances = {
      {input.time_slots[0], id(2), domain::TeacherSlotAvoidanceLevel::Blocked}};
  const TimetableModel model = built(input);
  // Teacher 1 gets a variable in each slot of the turn, even the second, which asks for no cover.
  // The test needs it there to try a second duty.
  ASSERT_EQ(model.vars.on_call_vars.size(), 2u);
  const Literal on_call_first = model.vars.on_call_vars[0].literal;
  const Literal on_call_second = model.vars.on_call_vars[1].literal;
  // std::get throws if the activity has another shape, so this relies on the Independent
  // scheduling set above. Teacher 2 is the only one listed, and its slot literals follow the order
  // of the time slots.
  const auto& library = std::get<IndependentActivity>(model.vars.activity_vars.at(0).shape);
  const Literal library_first = library.per_teacher[0].slot_literals[0].literal;
  const Literal library_second = library.per_teacher[0].slot_literals[1].literal;
  const Literal lesson_first = placement(model, id(20), input.time_slots[0]);
  const Literal lesson_second = placement(model, id(20), input.time_slots[1]);
  const Literal cover = relaxation_literal(model, 4);
  const Literal activity_missing = relaxation_literal(model, 5);
  const Literal blocked = relaxation_literal(model, 0);

  // One of two on-call teachers; the lesson after the library hour.
  Assignment best(model);
  // One missing on-call teacher costs 25000 and the library hour in the Blocked slot 20000, 45000
  // in all.
  best.set(on_call_first).set(cover, 1).set(library_first).set(blocked, 1).set(lesson_second);
  expect_valid(model, best, 25000 + 20000);
  Assignment kept(model);
  // Leaving the library hour out frees the Blocked slot and costs 15000 instead of 20000, for a
  // total of 40000.
  kept.set(on_call_first).set(cover, 1).set(lesson_second).set(activity_missing, 1);
  expect_valid(model, kept, 25000 + 15000);
  // The turn's limit of one duty, the cover left unpaid, the Blocked slot unpaid.
  expect_invalid(model, Assignment(kept).set(on_call_second));
  // Each case changes a copy, so kept itself stays valid and the changed literal is the only
  // difference.
  expect_invalid(model, Assignment(kept).set(cover, 0));
  expect_invalid(
      model,
      Assignment(model).set(on_call_first).set(cover, 1).set(lesson_first).set(library_second));
}

// One teacher gives both lessons of one group over two days of two slots. The cap of 1 cannot hold
// once both lessons are placed, and the spread pattern keeps them on separate days, so neither day
// can reach the minimum of 2.
TEST(ModelRulesTest, DailyMinimumWeeklyCapAndPins) {
  OptimizerInput input =
      school({class_slot(DayOfWeek::Monday, 8), class_slot(DayOfWeek::Monday, 9),
              class_slot(DayOfWeek::Tuesday, 8), class_slot(DayOfWeek::Tuesday, 9)});
  input.teachers = {teacher(1)};
  input.rooms = {general_room(10, 30)};
  input.class_groups = {class_group(20, 20, {requirement(1, 2, id(1))})};
  input.rostering_objectives.min_daily_teaching_slots = {true, 2};
  input.rostering_objectives.max_weekly_in_school_slots = {true, 1, false};
  // The pin names the third slot, Tuesday at 8, so tuesday_first meets it and tuesday_second does
  // not.
  input.roster_pins = {{InputPin::Session{input.time_slots[2], id(20), id(1)}}};
  const TimetableModel model = built(input);
  ASSERT_EQ(relaxations_of_kind(model, 2).size(), 2u);
  // Finds the relaxation by its day, so the test does not depend on the order in which the model
  // lists the days.
  const auto daily = [&](DayOfWeek day) {
    for (const Relaxation* r : relaxations_of_kind(model, 2)) {
      if (std::get<DailyMinimumRelaxation>(*r).day == day) return r->literal();
    }
    return Literal{-1};
  };
  const Literal cap = relaxation_literal(model, 1);
  const Literal pin = relaxation_literal(model, 8);
  const Literal monday_first = placement(model, id(20), input.time_slots[0]);
  const Literal monday_second = placement(model, id(20), input.time_slots[1]);
  const Literal tuesday_first = placement(model, id(20), input.time_slots[2]);
  const Literal tuesday_second = placement(model, id(20), input.time_slots[3]);

  const Literal monday_short = daily(DayOfWeek::Monday);
  const Literal tuesday_short = daily(DayOfWeek::Tuesday);
  // One lesson a day: each day one short of its minimum of 2, the cap of 1 one over.
  expect_valid(model,
               Assignment(model)
                   .set(monday_second)
                   .set(tuesday_first)
                   .set(monday_short, 1)
                   .set(tuesday_short, 1)
                   .set(cap, 1),
               3 * 10000);
  // The pinned slot left free: the pin is paid as well.
  expect_valid(model,
               Assignment(model)
                   .set(monday_first)
                   .set(tuesday_second)
                   .set(monday_short, 1)
                   .set(tuesday_short, 1)
                   .set(cap, 1)
                   .set(pin),
               3 * 10000 + 1000000);
  // The same timetable and payments as the case before except for the pin, so the unpaid pin is
  // what makes it invalid.
  expect_invalid(model, Assignment(model)
                            .set(monday_first)
                            .set(tuesday_second)
                            .set(monday_short, 1)
                            .set(tuesday_short, 1)
                            .set(cap, 1));
  // Two lessons on one day, which the spread pattern forbids.
  expect_invalid(
      model,
      Assignment(model).set(tuesday_first).set(tuesday_second).set(monday_short, 2).set(cap, 1));
}

// Subject 5 has two dedicated rooms and so two placements per slot, while subject 6 uses the
// general room. The class group has no lessons of its own, which leaves the block's single weekly
// session as the only thing to place.
TEST(ModelRulesTest, ElectiveSubjectsFollowTheirBlock) {
  OptimizerInput input = school(week(1, 2));
  input.teachers = {teacher(1), teacher(2)};
  input.rooms = {dedicated_room(10, 30, {id(5)}), dedicated_room(11, 30, {id(5)}),
                 general_room(12, 30)};
  input.class_groups = {class_group(20, 20, {})};
  input.elective_blocks = {
      InputElectiveBlock{"Languages",
                         {{id(5), id(1), std::nullopt}, {id(6), id(2), std::nullopt}},
                         domain::BlockPattern::spread(),
                         {id(20)},
                         id(30),
                         1}};
  const TimetableModel model = built(input);
  const ElectiveBlockVars& block = model.vars.elective_block_vars.at(0);
  // The counter moves only on a placement that matches subject and slot, because && stops before
  // it otherwise. So nth chooses among the rooms: 0 and 1 are the two rooms of subject 5.
  const auto subject_at = [&](const EntityId& subject, const InputSlot& slot, std::size_t nth) {
    std::size_t seen = 0;
    for (const ElectivePlacement& p : block.placements) {
      if (p.subject_id == subject && p.slot == slot && seen++ == nth) return p.literal;
    }
    return Literal{-1};
  };
  const InputSlot& s0 = input.time_slots[0];
  // The first slot literal belongs to s0, the slot used for the placements in each case.
  const Literal sits = block.slot_literals[0].literal;
  expect_valid(
      model,
      Assignment(model).set(sits).set(subject_at(id(5), s0, 1)).set(subject_at(id(6), s0, 0)), 0);
  // A subject in both of its rooms, a subject missing, a subject where the block is not.
  expect_invalid(model, Assignment(model)
                            .set(sits)
                            .set(subject_at(id(5), s0, 0))
                            .set(subject_at(id(5), s0, 1))
                            .set(subject_at(id(6), s0, 0)));
  // Subject 6 is left out although the block sits, and nothing is paid that would allow a block to
  // run with part of its subjects.
  expect_invalid(model, Assignment(model).set(sits).set(subject_at(id(5), s0, 0)));
  expect_invalid(
      model, Assignment(model).set(relaxation_literal(model, 3), 1).set(subject_at(id(6), s0, 0)));
}

// One slot and two lessons of the same teacher, so at most one can be placed. The Soft avoidance
// names teacher 2, who teaches nothing here, and so adds no term to the two expected from the
// Strong one.
TEST(ModelRulesTest, AvoidanceWishesOnlyWithPreferences) {
  OptimizerInput input = school(week(1, 1));
  input.teachers = {teacher(1)};
  input.rooms = {general_room(10, 30)};
  input.class_groups = {class_group(20, 20, {requirement(1, 1, id(1)), requirement(2, 1, id(1))})};
  input.teacher_slot_avoidances = {
      {input.time_slots[0], id(1), domain::TeacherSlotAvoidanceLevel::Strong},
      {input.time_slots[0], id(2), domain::TeacherSlotAvoidanceLevel::Soft}};
  const TimetableModel without = built(input, false);
  // The avoidances are in the input all the same; without preferences they leave the objective
  // empty.
  EXPECT_EQ(without.preference_objective.size(), 0u);
  const TimetableModel with = built(input, true);
  // Two lessons the teacher could teach there: two terms of 2000.
  ASSERT_EQ(with.preference_objective.size(), 2u);
  Assignment one(with);
  // The second lesson cannot share the slot, so its shortfall, index 1, is set. Only the placed
  // lesson's term counts, giving 2000 and not 4000.
  one.set(with.vars.lesson_placements[0].literal).set(relaxation_literal(with, 3, 1), 1);
  EXPECT_EQ(expression_value(with.preference_objective, one.values), 2000);
}

// Two levels up multiply each weight by four: lessons go from 50000 at level 0 to 200000 at 2 and
// 800000 at 4. Level 9 expects the same as 4, so higher levels are held there. The level 2 row has
// the prices the penalty tests above count with, so changing the default levels or these weights
// changes their expected sums as well.
TEST(ModelRulesTest, WeightsFollowTheBalanceLevels) {
  struct Case {
    std::uint8_t level;
    std::int64_t lessons, rooms, blocked, cap, on_call, activity, spacing;
  };
  for (const Case& c : {Case{0, 50000, 12500, 5000, 2500, 6250, 3750, 125},
                        Case{2, 200000, 50000, 20000, 10000, 25000, 15000, 500},
                        Case{4, 800000, 200000, 80000, 40000, 100000, 60000, 2000},
                        Case{9, 800000, 200000, 80000, 40000, 100000, 60000, 2000}}) {
    SCOPED_TRACE(static_cast<int>(c.level));
    // All five settings get the same level, so this checks the scale of each weight but not which
    // setting drives it.
    const ObjectiveWeights w = objective_weights({c.level, c.level, c.level, c.level, c.level});
    EXPECT_EQ(w.lessons, c.lessons);
    EXPECT_EQ(w.rooms, c.rooms);
    EXPECT_EQ(w.blocked, c.blocked);
    EXPECT_EQ(w.weekly_cap, c.cap);
    // The daily minimum has no column of its own; it is expected to equal the weekly cap at every
    // level.
    EXPECT_EQ(w.daily_minimum, c.cap);
    EXPECT_EQ(w.on_call, c.on_call);
    EXPECT_EQ(w.activity, c.activity);
    EXPECT_EQ(w.block_spacing, c.spacing);
  }
}

}  // namespace
}  // namespace tessaryn::optimizer
