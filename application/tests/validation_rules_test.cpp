/*
 * Builds small schools in memory, turns them into optimizer input and compares the issues that
 * validation reports, as text, with a written list. Most tests go through check_rule, which runs
 * one rule in isolation over a table of named schools, so a school may break other rules without
 * disturbing the case. The ValidateInput tests run the whole validator instead, and there the
 * order of the rules and the handling of dangling references matter too. Nothing is shared between
 * cases, because each school comes from a factory that starts with an empty TestSchool.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "application/src/validation/validate_input.hpp"
#include "application/src/validation/validation_rules.hpp"
#include "application/tests/support/issue_text.hpp"
#include "application/tests/support/test_school.hpp"
#include "optimizer/src/input/build_optimizer_input.hpp"

namespace tessaryn::application {
namespace {

using namespace testing;
using Level = domain::TeacherSlotAvoidanceLevel;

// One row of a rule's table: a label, a way to build the school and the issues it must yield.
struct RuleCase {
  // Goes into the failure trace, so it should say which property of the rule the row pins down.
  std::string name;
  // A factory and not a finished school, so the school is built while the trace is active and rows
  // cannot affect one another.
  std::function<TestSchool()> school;
  // The issue texts in report order, with an empty list meaning that the rule stays silent. A text
  // is the code, then @ and the object where there is one, then the parameters in alphabetical
  // order of their keys.
  std::vector<std::string> expected;
};

// The rule over the school as the optimizer receives it.
std::vector<ValidationIssue> run_rule(ValidationRule rule, const TestSchool& school) {
  // The input is kept in a local so that it outlives the context made from it until the rule has
  // returned.
  const optimizer::OptimizerInput input = optimizer::build_optimizer_input(school.school());
  return rule(make_validation_context(input));
}

// Runs the full validator, so a school used here has to satisfy every rule whose issue is not
// expected.
ValidationReport validate(const TestSchool& school) {
  return validate_input(optimizer::build_optimizer_input(school.school()));
}

// Compares whole lists, so a missing, extra or misplaced issue fails the row. EXPECT lets the
// remaining rows run after a failure.
void check_rule(ValidationRule rule, const std::vector<RuleCase>& cases) {
  for (const RuleCase& c : cases) {
    // Names the row in the failure output, since the assertion below is the same line for all
    // rows.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(issue_texts(run_rule(rule, c.school())), c.expected);
  }
}

// Makes a fixed-block pattern from block lengths in lessons. Without gaps the pattern asks for no
// distance between its blocks, and an empty length list is allowed, which some cases use on
// purpose.
BlockPattern blocks(std::vector<std::uint8_t> lengths, std::vector<std::uint8_t> gaps = {}) {
  return BlockPattern{BlockPattern::FixedBlocks{std::move(lengths), std::move(gaps)}};
}

// A group is reported when its lessons plus the electives it takes part in exceed the class slots
// left after its own slot blocks.
TEST(ValidationRules, GroupOversubscribed) {
  check_rule(check_group_oversubscribed,
             {
                 {"break slots only give no class slot",
                  [] {
                    // Group 2 needs nothing and has no class slot either. 0 against 0 is not an
                    // excess, so group 1 is reported alone.
                    TestSchool s;
                    s.add_slot(1, DayOfWeek::Monday, 8, SlotKind::Break)
                        .add_group(1)
                        .add_requirement(1, 1, 2)
                        .add_group(2);
                    return s;
                  },
                  {"GROUP_OVERSUBSCRIBED @g1 available=0 required=2"}},
                 {"blocks on every class slot, the break block does not count",
                  [] {
                    // Two class slots minus two blocks leave 0. If the block on break slot 3 were
                    // subtracted as well, available would come out as -1.
                    TestSchool s;
                    s.week(1, 2)
                        .add_slot(3, DayOfWeek::Monday, 12, SlotKind::Break)
                        .add_group(1)
                        .add_requirement(1, 1, 1)
                        .block_slot(1, 1)
                        .block_slot(1, 2)
                        .block_slot(1, 3);
                    return s;
                  },
                  {"GROUP_OVERSUBSCRIBED @g1 available=0 required=1"}},
                 {"elective blocks count for their participants only",
                  [] {
                    // Group 1 needs 2 lessons plus 2 elective slots, 4 against 3. Group 2 needs
                    // exactly 3 and would reach 5 if an elective it does not attend were charged
                    // to it.
                    TestSchool s;
                    s.week(1, 3)
                        .add_group(1)
                        .add_requirement(1, 1, 2)
                        .add_group(2)
                        .add_requirement(2, 1, 3)
                        .add_block(1, {1}, 2, {{2, 1}});
                    return s;
                  },
                  {"GROUP_OVERSUBSCRIBED @g1 available=3 required=4"}},
                 {"a full week is not oversubscribed",
                  [] {
                    // Three lessons on three slots sit right on the limit, which shows that
                    // equality is accepted.
                    TestSchool s;
                    s.week(1, 3).add_group(1).add_requirement(1, 1, 3);
                    return s;
                  },
                  {}},
             });
}

// Capacity is the number of class slots less those the teacher avoids at level Strong or Blocked.
// The load is the lessons the teacher gives in either role.
TEST(ValidationRules, TeacherOversubscribed) {
  check_rule(check_teacher_oversubscribed,
             {
                 {"soft keeps the capacity, strong and blocked lower it",
                  [] {
                    // Teacher 1 keeps all 4 slots despite the soft avoidance and fits 4 lessons.
                    // Teacher 2 loses slots 1 and 2, so 4 - 2 = 2 is too little for 3.
                    TestSchool s;
                    s.week(1, 4)
                        .add_teacher(1)
                        .add_teacher(2)
                        .add_group(1)
                        .add_requirement(1, 1, 4, 1)
                        .add_requirement(1, 2, 3, 2)
                        .avoid(1, 1, Level::Soft)
                        .avoid(2, 1, Level::Strong)
                        .avoid(2, 2, Level::Blocked);
                    return s;
                  },
                  {"TEACHER_OVERSUBSCRIBED @t2 capacity=2 required=3"}},
                 {"teacher and co-teacher of one requirement count it once",
                  [] {
                    // Teacher 1 holds both roles in the same lessons. Counted per role the load
                    // would be 6 on 3 slots, counted once it is 3 and fits.
                    TestSchool s;
                    s.week(1, 3).add_teacher(1).add_group(1).add_requirement(1, 1, 3, 1, 1);
                    return s;
                  },
                  {}},
                 {"an elective counts once per assignment taught, co-teaching included",
                  [] {
                    // Teacher 1 has 1 lesson, 2 slots as teacher of subject 2 and 2 as co-teacher
                    // of subject 3, which makes 5. The two elective assignments add up here even
                    // though they belong to one block.
                    TestSchool s;
                    s.week(1, 3)
                        .add_teacher(1)
                        .add_group(1)
                        .add_requirement(1, 1, 1, 1)
                        .add_block(1, {1}, 2, {{2, 1}, {3, 2, 1}});
                    return s;
                  },
                  {"TEACHER_OVERSUBSCRIBED @t1 capacity=3 required=5"}},
             });
}

// For a subject with dedicated rooms, the lessons it needs are set against rooms times class
// slots.
TEST(ValidationRules, RoomsInsufficient) {
  check_rule(check_rooms_insufficient,
             {
                 {"two dedicated rooms hold twice the week",
                  [] {
                    // Subject 1 has two rooms over 5 x 6 = 30 slots, so 60 places. It needs 31 +
                    // 28 + 2 from its elective assignment = 61. Subject 2 needs just 2 in its one
                    // room, and the 99 lessons of subject 3 are ignored because no room is
                    // dedicated to it.
                    TestSchool s;
                    s.week(5, 6)
                        .add_room(1, 30, {1})
                        .add_room(2, 30, {1, 2})
                        .add_group(1)
                        .add_requirement(1, 1, 31)
                        .add_group(2)
                        .add_requirement(2, 1, 28)
                        .add_requirement(2, 3, 99)
                        .add_block(1, {2}, 2, {{1, 1}, {2, 1}});
                    return s;
                  },
                  {"ROOMS_INSUFFICIENT @s1 available=60 required=61"}},
                 {"no dedicated room, nothing examined",
                  [] {
                    // Nine lessons cannot fit one slot, but the only room names no subject, so
                    // this rule has no subject to look at.
                    TestSchool s;
                    s.week(1, 1).add_room(1, 30).add_group(1).add_requirement(1, 1, 9);
                    return s;
                  },
                  {}},
             });
}

// A group has to fit into the largest room dedicated to its subject. Class size is what counts
// here, not the number of lessons.
TEST(ValidationRules, DedicatedRoomTooSmall) {
  check_rule(check_dedicated_room_too_small,
             {
                 {"the largest dedicated room counts",
                  [] {
                    // The limit for subject 1 is 28, from room 2. Group 1 with 25 students fits
                    // although room 1 is too small for it, while group 2 with 30 does not. Room 3
                    // would hold them but is not dedicated, and subject 2 has no dedicated room to
                    // be measured against.
                    TestSchool s;
                    s.week(1, 5)
                        .add_room(1, 20, {1})
                        .add_room(2, 28, {1})
                        .add_room(3, 40)
                        .add_group(1, 25)
                        .add_requirement(1, 1, 2)
                        .add_group(2, 30)
                        .add_requirement(2, 2, 2)
                        .add_requirement(2, 1, 2);
                    return s;
                  },
                  {"DEDICATED_ROOM_TOO_SMALL @g2 capacity=28 students=30 subjectId=s1"}},
             });
}

// Lessons of subjects without a dedicated room share the undedicated rooms. For a threshold of n
// students, lessons of groups with at least n are set against the slots of rooms that seat at
// least n, and a single threshold is reported.
TEST(ValidationRules, RoomPoolOversubscribed) {
  check_rule(check_room_pool_oversubscribed,
             {
                 {"the threshold with the greatest excess",
                  [] {
                    // At 25 students only room 2 is large enough: 90 + 40 = 130 lessons against 30
                    // slots, an excess of 100. At 30 it is 40 against 30, an excess of 10, so 25
                    // is reported. Room 3 and the 30 lessons of subject 9 are outside the pool.
                    TestSchool s;
                    s.week(5, 6)
                        .add_room(1, 20)
                        .add_room(2, 35)
                        .add_room(3, 40, {9})
                        .add_group(1, 25)
                        .add_requirement(1, 1, 90)
                        .add_requirement(1, 9, 30)
                        .add_group(2, 30)
                        .add_requirement(2, 1, 40);
                    return s;
                  },
                  {"ROOM_POOL_OVERSUBSCRIBED available=30 required=130 students=25"}},
                 {"no room at all reports the smallest group",
                  [] {
                    // Threshold 20 takes in both groups, 2 + 3 = 5, and threshold 26 has just 2.
                    // The count of -4 is treated as 0, since adding it would lower the sum to 1.
                    TestSchool s;
                    s.week(1, 5)
                        .add_group(1, 26)
                        .add_requirement(1, 1, 2)
                        .add_group(2, 20)
                        .add_requirement(2, 1, 3)
                        .add_requirement(2, 2, -4);
                    return s;
                  },
                  {"ROOM_POOL_OVERSUBSCRIBED available=0 required=5 students=20"}},
                 {"equal excess keeps the smaller threshold",
                  [] {
                    // The room of 25 supplies 5 slots at threshold 20 and none at 30, which is
                    // what makes the two excesses equal.
                    TestSchool s;
                    // Thresholds 20 and 30 both exceed by 5: 20 -> 10 - 5, 30 -> 5 - 0.
                    s.week(1, 5)
                        .add_room(1, 25)
                        .add_group(1, 20)
                        .add_requirement(1, 1, 5)
                        .add_group(2, 30)
                        .add_requirement(2, 1, 5);
                    return s;
                  },
                  {"ROOM_POOL_OVERSUBSCRIBED available=5 required=10 students=20"}},
                 {"zero slots report nothing",
                  [] {
                    // There is no room, so 0 places meet 0 lessons and no threshold is exceeded.
                    TestSchool s;
                    s.week(1, 5).add_group(1).add_requirement(1, 1, 0);
                    return s;
                  },
                  {}},
             });
}

// One school serves both rules, which shows that the subject rule ignores electives and the
// elective rule ignores ordinary requirements.
TEST(ValidationRules, SubjectAndElectiveUnstaffed) {
  // Teacher 1 is the only one who exists, so teachers 7 and 9 do not resolve. Subjects 1 and 4
  // have a real main teacher and pass. A co-teacher does not replace the main teacher: subjects 2
  // and 6 name teacher 1 as co-teacher and are still reported. Subject 3 is reported even with 0
  // weekly lessons.
  const auto school = [] {
    TestSchool s;
    s.week(1, 5)
        .add_teacher(1)
        .add_group(1)
        .add_requirement(1, 1, 2, 1)
        .add_requirement(1, 2, 2, std::nullopt, 1)
        .add_requirement(1, 3, 0, 7)
        .add_block(1, {1}, 2, {{4, 1}, {5}, {6, 9, 1}});
    return s;
  };
  check_rule(check_subject_unstaffed,
             {{"no teacher, co-teacher only, unknown teacher",
               school,
               {"SUBJECT_UNSTAFFED @g1 subjectId=s2", "SUBJECT_UNSTAFFED @g1 subjectId=s3"}}});
  check_rule(check_elective_unstaffed,
             {{"no teacher, unknown teacher",
               school,
               {"ELECTIVE_UNSTAFFED @b1 subjectId=s5", "ELECTIVE_UNSTAFFED @b1 subjectId=s6"}}});
}

// The text lists the block lengths in ascending order, so patterns that differ just in the order
// of their blocks read the same.
TEST(ValidationRules, PatternText) {
  // A gap total of 0 is left out, so {2, 2} with gap 0 equals {2, 2} without gaps. A pattern with
  // no blocks gives an empty text, which differs from "spread".
  const std::vector<std::pair<BlockPattern, std::string>> cases = {
      {BlockPattern::spread(), "spread"},
      {blocks({2, 1, 2}), "1+2+2"},
      {blocks({2, 2}, {1}), "2+2|gap1"},
      {blocks({2, 2}, {0}), "2+2"},
      {blocks({}), ""},
  };
  for (const auto& [pattern, text] : cases) EXPECT_EQ(pattern_text(pattern), text);
}

// Lessons that run at the same time need the same shape, so the members of a simultaneous group
// are compared by pattern.
TEST(ValidationRules, SimultaneousPatternMismatch) {
  check_rule(check_simultaneous_pattern_mismatch,
             {
                 {"equal sorted blocks and gap sums match; spread against blocks does not",
                  [] {
                    // Group 1 compares 2+1 with 1+2, the same once sorted. Group 2 compares a
                    // requirement with an elective, both 2+2 with gap 1. Group 3 has 3 lessons on
                    // each side, but spread is no match for 1+1+1, even though the lengths could
                    // agree.
                    TestSchool s;
                    s.week(5, 6)
                        .add_group(1)
                        .add_requirement(1, 1, 3, std::nullopt, std::nullopt, blocks({2, 1}))
                        .add_requirement(1, 2, 3, std::nullopt, std::nullopt, blocks({1, 2}))
                        .add_requirement(1, 3, 4, std::nullopt, std::nullopt, blocks({2, 2}, {1}))
                        .add_block(1, {1}, 4, {}, blocks({2, 2}, {1}))
                        .add_requirement(1, 4, 3)
                        .add_requirement(1, 5, 3, std::nullopt, std::nullopt, blocks({1, 1, 1}))
                        .add_simultaneous(1, {requirement_member(1, 1), requirement_member(1, 2)})
                        .add_simultaneous(2, {requirement_member(1, 3), block_member(1)})
                        .add_simultaneous(3, {requirement_member(1, 4), requirement_member(1, 5)});
                    return s;
                  },
                  {"SIMULTANEOUS_PATTERN_MISMATCH @sim3"}},
                 {"a group left with one member that resolves is not checked",
                  [] {
                    // Elective block 9 does not exist, so requirement 1 has no partner to be
                    // compared with.
                    TestSchool s;
                    s.week(1, 5).add_group(1).add_requirement(1, 1, 3).add_simultaneous(
                        1, {requirement_member(1, 1), block_member(9)});
                    return s;
                  },
                  {}},
             });
}

// A teacher can be in one place at a time, so no teacher may occur twice among the members of a
// simultaneous group. Main and co-teachers are both counted.
TEST(ValidationRules, SimultaneousTeacherClash) {
  check_rule(check_simultaneous_teacher_clash,
             {
                 {"an elective whose two assignments share a teacher clashes with itself",
                  [] {
                    // The members contribute teachers 1, then 2, then 3 and 2. The repeat lies
                    // wholly inside the elective, whose assignments run in parallel.
                    TestSchool s;
                    s.week(1, 5)
                        .add_group(1)
                        .add_requirement(1, 1, 2, 1)
                        .add_block(1, {1}, 2, {{2, 2}, {3, 3, 2}})
                        .add_simultaneous(1, {requirement_member(1, 1), block_member(1)});
                    return s;
                  },
                  {"SIMULTANEOUS_TEACHER_CLASH @sim1 teacherId=t2"}},
                 {"teacher and co-teacher of one requirement",
                  [] {
                    // Teacher 4 fills both roles of one requirement, and that already counts as a
                    // repeat here, unlike in the workload rules where the same lessons count once.
                    TestSchool s;
                    s.week(1, 5)
                        .add_group(1)
                        .add_requirement(1, 1, 2, 4, 4)
                        .add_requirement(1, 2, 2, 5)
                        .add_simultaneous(1, {requirement_member(1, 2), requirement_member(1, 1)});
                    return s;
                  },
                  {"SIMULTANEOUS_TEACHER_CLASH @sim1 teacherId=t4"}},
                 {"the first repeated teacher only",
                  [] {
                    // Read in member order the teachers are 1, 2, 2, 1. Teacher 2 is the first to
                    // come up again, and the later repeat of teacher 1 adds no second issue.
                    TestSchool s;
                    s.week(1, 5)
                        .add_group(1)
                        .add_requirement(1, 1, 2, 1, 2)
                        .add_requirement(1, 2, 2, 2, 1)
                        .add_simultaneous(1, {requirement_member(1, 1), requirement_member(1, 2)});
                    return s;
                  },
                  {"SIMULTANEOUS_TEACHER_CLASH @sim1 teacherId=t2"}},
             });
}

// One turn of three slots needing 2, 1 and 0 on-call teachers.
TestSchool turn_of_three() {
  // The break slot belongs to the turn like the class slots, so the turn has three slots and needs
  // 2 + 1 + 0 = 3 duties in total.
  TestSchool s;
  s.add_slot(1, DayOfWeek::Monday, 8, SlotKind::Class, 2, turn(1))
      .add_slot(2, DayOfWeek::Monday, 9, SlotKind::Break, 1, turn(1))
      .add_slot(3, DayOfWeek::Monday, 10, SlotKind::Class, 0, turn(1));
  return s;
}

// Covers on-call needs outside a turn, teachers assigned more duties than a turn can offer them,
// and turns whose teachers cannot meet the need. A teacher covers a slot at most once, so the
// total of the counts alone does not decide.
TEST(ValidationRules, OnCallCoverage) {
  check_rule(check_on_call_coverage,
             {
                 {"slots without a turn, a slot needing none is left out",
                  [] {
                    // The needs 2 and 3 add up to 5 over two slots. The break slot counts, and
                    // slot 3 with a need of 0 is in neither number.
                    TestSchool s;
                    s.add_slot(1, DayOfWeek::Monday, 8, SlotKind::Class, 2)
                        .add_slot(2, DayOfWeek::Monday, 9, SlotKind::Break, 3)
                        .add_slot(3, DayOfWeek::Monday, 10, SlotKind::Class, 0);
                    return s;
                  },
                  {"ON_CALL_SLOTS_WITHOUT_TURN required=5 slots=2"}},
                 {"a turn without slots: exceeds, and no undersupply",
                  [] {
                    // With no slots in turn 2, two assigned duties are already too many, but there
                    // is no need that could go unmet.
                    TestSchool s;
                    s.add_teacher(1, {{turn(2), 2}});
                    return s;
                  },
                  {"ON_CALL_EXCEEDS_TURN_SLOTS @t1 assigned=2 slots=0 turnId=turn2"}},
                 {"a turn without teachers",
                  [] {
                    // An assignment of 0 duties supplies nothing. The shortfall is 1 over one slot
                    // and 2 over both, and the larger one is reported.
                    TestSchool s;
                    s.add_slot(1, DayOfWeek::Monday, 8, SlotKind::Class, 1, turn(1))
                        .add_slot(2, DayOfWeek::Tuesday, 8, SlotKind::Class, 1, turn(1))
                        .add_teacher(1, {{turn(1), 0}});
                    return s;
                  },
                  {"ON_CALL_UNDERSUPPLIED @turn1 available=0 required=2 slots=2 turnSlots=2"}},
                 {"one teacher covering three: the neediest slot fails",
                  [] {
                    // The total would fit, 3 duties for a need of 3, but slot 1 wants two people
                    // at once and one teacher gives at most 1 there. Hence slots=1 with 1 against
                    // 2, although the turn has three slots.
                    TestSchool s = turn_of_three();
                    s.add_teacher(1, {{turn(1), 3}});
                    return s;
                  },
                  {"ON_CALL_UNDERSUPPLIED @turn1 available=1 required=2 slots=1 turnSlots=3"}},
                 {"two teachers of counts 1 and 2 suffice",
                  [] {
                    // Both teachers take slot 1 and teacher 2 also takes slot 2, which meets the
                    // needs 2, 1 and 0 exactly.
                    TestSchool s = turn_of_three();
                    s.add_teacher(1, {{turn(1), 1}}).add_teacher(2, {{turn(1), 2}});
                    return s;
                  },
                  {}},
                 {"count above the turn's slots covers them all",
                  [] {
                    // Teacher 1 is cut to the 3 slots that exist, covering all of them, and
                    // teacher 2 adds the second person on slot 1. The turn is therefore supplied,
                    // and just the excessive count is reported.
                    TestSchool s = turn_of_three();
                    s.add_teacher(1, {{turn(1), 4}}).add_teacher(2, {{turn(1), 1}});
                    return s;
                  },
                  {"ON_CALL_EXCEEDS_TURN_SLOTS @t1 assigned=4 slots=3 turnId=turn1"}},
                 {"blocked slots limit the cover, soft and strong do not",
                  [] {
                    // Teacher 1 is blocked on two of three slots, so 3 - 2 = 1 is left for 2
                    // assigned duties. Teacher 2 keeps all three, because soft and strong
                    // avoidance do not remove on-call slots.
                    TestSchool s = turn_of_three();
                    s.add_teacher(1, {{turn(1), 2}})
                        .add_teacher(2, {{turn(1), 2}})
                        .avoid(1, 1, Level::Blocked)
                        .avoid(1, 2, Level::Blocked)
                        .avoid(2, 1, Level::Soft)
                        .avoid(2, 2, Level::Strong);
                    return s;
                  },
                  {"ON_CALL_BLOCKED_IN_TURN @t1 assigned=2 available=1 blocked=2 turnId=turn1"}},
                 {"turns in id order, each turn's teachers before its undersupply",
                  [] {
                    // Turn 2 is added first but reported last, so the order comes from the ids.
                    // Needs outside a turn come before both. In turn 1 the 2 duties are cut to its
                    // single slot, leaving 1 against a need of 2.
                    TestSchool s;
                    s.add_slot(1, DayOfWeek::Monday, 8, SlotKind::Class, 2, turn(2))
                        .add_slot(2, DayOfWeek::Monday, 9, SlotKind::Class, 2, turn(1))
                        .add_slot(3, DayOfWeek::Monday, 10, SlotKind::Class, 1)
                        .add_teacher(1, {{turn(1), 2}, {turn(2), 1}});
                    return s;
                  },
                  {"ON_CALL_SLOTS_WITHOUT_TURN required=1 slots=1",
                   "ON_CALL_EXCEEDS_TURN_SLOTS @t1 assigned=2 slots=1 turnId=turn1",
                   "ON_CALL_UNDERSUPPLIED @turn1 available=1 required=2 slots=1 turnSlots=1",
                   "ON_CALL_UNDERSUPPLIED @turn2 available=1 required=2 slots=1 turnSlots=1"}},
             });
}

// Takes the school by value and returns the changed copy, so it can close a factory's return
// statement. It switches the objective on as well, because the rule is silent while the objective
// is off.
TestSchool with_minimum(TestSchool s, std::int32_t minimum) {
  s.objectives().min_daily_teaching_slots = {.enabled = true, .minimum = minimum};
  return s;
}

// Asks on how many days a teacher's lessons can reach the daily minimum, and compares that with
// the days on which the teacher has an unblocked class slot.
TEST(ValidationRules, MinDailyTeaching) {
  check_rule(
      check_min_daily_teaching,
      {
          {"switched off",
           [] {
             // An idle teacher over five days would be an issue under an active objective, so the
             // silence comes from the switch alone.
             TestSchool s;
             s.week(5, 4).add_teacher(1);
             return s;
           },
           {}},
          {"no teaching at all",
           [] {
             // A teacher without any lesson is not skipped: 0 coverable days are held against 2.
             TestSchool s;
             s.week(2, 4).add_teacher(1);
             return with_minimum(s, 2);
           },
           {"MIN_DAILY_TEACHING_UNREACHABLE @t1 available=0 coverableDays=0 days=2 minimum=2"}},
          {"pieces 3, 1, 1 with minimum 2 cover two days",
           [] {
             // The fixed block stays one piece of 3, while the 2 spread lessons taught as
             // co-teacher are two pieces of 1. The 3 fills one day, 1 + 1 fills another, and
             // nothing is left for the third.
             TestSchool s;
             s.week(3, 4)
                 .add_teacher(1)
                 .add_group(1)
                 .add_requirement(1, 1, 3, 1, std::nullopt, blocks({3}))
                 .add_requirement(1, 2, 2, std::nullopt, 1);
             return with_minimum(s, 2);
           },
           {"MIN_DAILY_TEACHING_UNREACHABLE @t1 available=5 coverableDays=2 days=3 minimum=2"}},
          {"minimum 0 means 1; blocked class slots remove a day, a blocked break does not",
           [] {
             // The slots fall on three days. Blocking slot 1 takes away Monday's only class slot,
             // while Tuesday keeps class slot 2 despite its blocked break. That leaves 2 days, and
             // 1 lesson at a minimum of 1 covers one of them.
             TestSchool s;
             s.week(3, 1)
                 .add_slot(9, DayOfWeek::Tuesday, 12, SlotKind::Break)
                 .add_teacher(1)
                 .avoid(1, 1, Level::Blocked)
                 .avoid(1, 9, Level::Blocked)
                 .add_group(1)
                 .add_requirement(1, 1, 1, 1);
             return with_minimum(s, 0);
           },
           {"MIN_DAILY_TEACHING_UNREACHABLE @t1 available=1 coverableDays=1 days=2 minimum=1"}},
          {"blocked everywhere: no day, no issue",
           [] {
             // Both days are gone, so 0 coverable days meet 0 days and there is no shortfall even
             // without teaching.
             TestSchool s;
             s.week(2, 1).add_teacher(1).avoid(1, 1, Level::Blocked).avoid(1, 2, Level::Blocked);
             return with_minimum(s, 1);
           },
           {}},
          {"an elective counts once; activities only when they count as teaching",
           [] {
             // The elective's parallel assignments give teacher 1 just 2 lessons, not 4. Activity
             // 1 is marked as teaching and adds 1 for both teachers; activity 2 is not, so its 4
             // slots are left out. The totals are 3 and 1.
             TestSchool s;
             s.week(5, 4)
                 .add_teacher(1)
                 .add_teacher(2)
                 .add_group(1)
                 .add_block(1, {1}, 2, {{1, 1}, {2, 1}})
                 .add_activity(1, 1, ComplementaryParticipants::all(), true)
                 .add_activity(2, 4, ComplementaryParticipants::specific({teacher(1)}), false);
             return with_minimum(s, 1);
           },
           {"MIN_DAILY_TEACHING_UNREACHABLE @t1 available=3 coverableDays=3 days=5 minimum=1",
            "MIN_DAILY_TEACHING_UNREACHABLE @t2 available=1 coverableDays=1 days=5 minimum=1"}},
      });
}

// The counterpart of with_minimum for the weekly maximum, again on a copy and with the objective
// switched on.
TestSchool with_maximum(TestSchool s, std::int32_t maximum) {
  s.objectives().max_weekly_in_school_slots = {.enabled = true, .maximum = maximum};
  return s;
}

// Adds up everything that keeps a teacher in school during the week. Unlike the daily minimum, it
// counts activities that are not teaching.
TEST(ValidationRules, MaxWeeklyInSchool) {
  check_rule(check_max_weekly_in_school,
             {
                 {"switched off",
                  [] {
                    // Forty lessons would exceed most limits, but without with_maximum the
                    // objective stays off.
                    TestSchool s;
                    s.week(1, 5).add_teacher(1).add_group(1).add_requirement(1, 1, 40, 1);
                    return s;
                  },
                  {}},
                 {"lessons, electives twice, every activity and on-call duties",
                  [] {
                    // Teacher 1 has 3 lessons counted once for both roles, 2 + 2 for the two
                    // elective assignments, 1 for activity 1 and 2 on-call duties, 10 in total.
                    // The negative duty count and the negative activity count as 0 and do not
                    // offset the rest. Teacher 2 has 2 + 1 = 3 and stays below 9.
                    TestSchool s;
                    s.week(1, 5)
                        .add_teacher(1, {{turn(1), 2}, {turn(2), -3}})
                        .add_teacher(2)
                        .add_group(1)
                        .add_requirement(1, 1, 3, 1, 1)
                        .add_block(1, {1}, 2, {{2, 1}, {3, 2, 1}})
                        .add_activity(1, 1, ComplementaryParticipants::all(), false)
                        .add_activity(2, -2, ComplementaryParticipants::all(), true);
                    return with_maximum(s, 9);
                  },
                  {"MAX_WEEKLY_IN_SCHOOL_EXCEEDED @t1 maximum=9 required=10"}},
                 {"maximum 0 means 1",
                  [] {
                    // A maximum of 0 is raised to 1, so 2 lessons exceed it and the text shows the
                    // raised value. Teacher 2 has no load and is not reported.
                    TestSchool s;
                    s.week(1, 5).add_teacher(1).add_teacher(2).add_group(1).add_requirement(1, 1, 2,
                                                                                            1);
                    return with_maximum(s, 0);
                  },
                  {"MAX_WEEKLY_IN_SCHOOL_EXCEEDED @t1 maximum=1 required=2"}},
             });
}

// Blocks of one requirement go on different days. For a run length n, the blocks of at least n
// lessons are compared with the days that offer an unbroken run of at least n usable class slots.
TEST(ValidationRules, FixedBlocksDays) {
  check_rule(
      check_fixed_blocks_days,
      {
          {"blocks 2, 2, 1 on days with runs 3, 1 and 0",
           [] {
             // At length 1 three blocks find two days, and at length 2 two blocks find one. Both
             // are short by one, and the smaller length is reported. The strong avoidance on slot
             // 1 leaves Monday's run whole, and subject 2 has no fixed blocks to place.
             TestSchool s;
             // Monday runs 3; Tuesday's slot 5 is blocked for the group, leaving a run of 1;
             // Wednesday's only slot is blocked for the teacher; the break does not cut runs.
             s.add_slot(1, DayOfWeek::Monday, 8)
                 .add_slot(2, DayOfWeek::Monday, 9)
                 .add_slot(3, DayOfWeek::Monday, 10, SlotKind::Break)
                 .add_slot(4, DayOfWeek::Monday, 11)
                 .add_slot(5, DayOfWeek::Tuesday, 8)
                 .add_slot(6, DayOfWeek::Tuesday, 9)
                 .add_slot(7, DayOfWeek::Wednesday, 8)
                 .add_teacher(1)
                 .avoid(1, 7, Level::Blocked)
                 .avoid(1, 1, Level::Strong)
                 .add_group(1)
                 .block_slot(1, 5)
                 .add_requirement(1, 1, 5, 1, std::nullopt, blocks({2, 2, 1}))
                 .add_requirement(1, 2, 2);
             return s;
           },
           {"FIXED_BLOCKS_DAYS_UNREACHABLE @g1 available=2 needed=3 runLength=1 subjectId=s1"}},
          {"an elective block reads its participants' blocks and its teachers' blocked slots",
           [] {
             // Group 2 loses slot 1 on the first day and the co-teacher loses slot 4 on the
             // second. Each day keeps a run of 1, so neither block of 2 finds a day. One blocked
             // participant or teacher is enough to close a slot for the whole elective.
             TestSchool s;
             s.week(2, 2)
                 .add_teacher(1)
                 .add_group(1)
                 .add_group(2)
                 .block_slot(2, 1)
                 .avoid(1, 4, Level::Blocked)
                 .add_block(1, {1, 2}, 4, {{1, std::nullopt, 1}}, blocks({2, 2}));
             return s;
           },
           {"FIXED_BLOCKS_DAYS_UNREACHABLE @b1 available=0 needed=2 runLength=2"}},
          {"no class slots at all",
           [] {
             // Length 1 lacks two days and length 2 lacks one, so the larger shortfall at length 1
             // is reported.
             TestSchool s;
             s.add_group(1).add_requirement(1, 1, 3, std::nullopt, std::nullopt, blocks({2, 1}));
             return s;
           },
           {"FIXED_BLOCKS_DAYS_UNREACHABLE @g1 available=0 needed=2 runLength=1 subjectId=s1"}},
          {"enough days",
           [] {
             // Two days with runs of 2 take the two blocks exactly, which is accepted.
             TestSchool s;
             s.week(2, 2).add_group(1).add_requirement(1, 1, 4, std::nullopt, std::nullopt,
                                                       blocks({2, 2}));
             return s;
           },
           {}},
      });
}

// Lessons cannot follow one another if they must also run at the same time. Simultaneity carries
// over through shared members, so groups are merged before the two sides are compared.
TEST(ValidationRules, FollowsSimultaneousConflict) {
  // Requirements 1 and 2 are simultaneous, and so are 2 and 3. Requirement 4 stays apart, so the
  // chosen pair decides whether both ends of the follows link lie in the same cluster.
  const auto linked = [](GroupMember before, GroupMember after) {
    TestSchool s;
    s.week(1, 5)
        .add_group(1)
        .add_requirement(1, 1, 2)
        .add_requirement(1, 2, 2)
        .add_requirement(1, 3, 2)
        .add_requirement(1, 4, 2)
        .add_simultaneous(1, {requirement_member(1, 1), requirement_member(1, 2)})
        .add_simultaneous(2, {requirement_member(1, 2), requirement_member(1, 3)})
        .add_follows(1, std::move(before), std::move(after));
    return s;
  };
  check_rule(check_follows_simultaneous_conflict,
             {
                 {"groups sharing a member form one cluster",
                  [&] { return linked(requirement_member(1, 1), requirement_member(1, 3)); },
                  {"FOLLOWS_SIMULTANEOUS_CONFLICT @fol1"}},
                 {"a member outside the cluster",
                  [&] { return linked(requirement_member(1, 1), requirement_member(1, 4)); },
                  {}},
             });
  // Calls the merge directly, because the rule's outcome does not show the order of clusters and
  // members.
  std::vector<MemberCluster> clusters;
  merge_into_clusters(clusters, {requirement_member(1, 1)});
  merge_into_clusters(clusters, {requirement_member(1, 2)});
  // Requirement 1 is already in the first cluster, so 3 joins it there, placed after 1 even though
  // it comes first in the incoming group.
  merge_into_clusters(clusters, {requirement_member(1, 3), requirement_member(1, 1)});
  // The shared member is 2 this time, so the second cluster grows and the first is left alone.
  // Nothing links the two, and they stay separate.
  merge_into_clusters(clusters, {requirement_member(1, 4), requirement_member(1, 2)});
  EXPECT_EQ(clusters,
            (std::vector<MemberCluster>{{requirement_member(1, 1), requirement_member(1, 3)},
                                        {requirement_member(1, 2), requirement_member(1, 4)}}));
}

// A block of the first member and a block of the second must fit together into one day, so their
// combined length is held against the class slots of a day.
TEST(ValidationRules, FollowsLength) {
  // Builds two linked requirements on days of four slots. Passing 0 days gives a school without
  // class slots, where any positive combined length is too long.
  const auto pair = [](int days, std::int32_t before_weekly, BlockPattern before_pattern,
                       std::int32_t after_weekly, BlockPattern after_pattern) {
    TestSchool s;
    s.week(days, 4)
        .add_group(1)
        .add_requirement(1, 1, before_weekly, std::nullopt, std::nullopt, std::move(before_pattern))
        .add_requirement(1, 2, after_weekly, std::nullopt, std::nullopt, std::move(after_pattern))
        .add_follows(1, requirement_member(1, 1), requirement_member(1, 2));
    return s;
  };
  check_rule(check_follows_length,
             {
                 {"the member with more lessons uses its shortest block",
                  [&] {
                    // The first member has 4 lessons against 2, so its block of 1 is used: 1 + 2 =
                    // 3 fits into 4. With its block of 3 the sum would be 5 and the row would
                    // fail.
                    return pair(1, 4, blocks({3, 1}), 2, blocks({2}));
                  },
                  {}},
                 {"on a tie after uses its shortest, before its longest",
                  [&] {
                    // Both have 4 lessons. The second member offers 2 and the first its longest
                    // block, 3, so 5 exceeds 4. Taking the shortest on both sides would give 3 and
                    // hide the issue.
                    return pair(1, 4, blocks({3, 1}), 4, blocks({2, 2}));
                  },
                  {"FOLLOWS_LENGTH_EXCEEDS_DAY @fol1 available=4 combined=5"}},
                 {"no class slot: two spread lessons need two",
                  [&] { return pair(0, 1, BlockPattern::spread(), 1, BlockPattern::spread()); },
                  {"FOLLOWS_LENGTH_EXCEEDS_DAY @fol1 available=0 combined=2"}},
                 {"a member without lessons or without blocks is skipped",
                  [&] {
                    // The week has no slots, so either link would be reported if it were examined.
                    // The first is skipped because its leading member has 0 lessons, the second
                    // because its leading member has an empty block list.
                    TestSchool s = pair(0, 0, BlockPattern::spread(), 1, BlockPattern::spread());
                    s.add_requirement(1, 3, 2, std::nullopt, std::nullopt, blocks({}))
                        .add_requirement(1, 4, 2)
                        .add_follows(2, requirement_member(1, 3), requirement_member(1, 4));
                    return s;
                  },
                  {}},
             });
}

// The rules have to cope with a school that has no slots, rooms, teachers or groups, where every
// comparison is 0 against 0.
TEST(ValidateInput, EmptySchoolHasNoIssue) { EXPECT_TRUE(validate(TestSchool()).errors.empty()); }

// Pins the order in which the validator runs its rules, using a school that breaks six of them at
// once. Moving a rule in the run order changes this list.
TEST(ValidateInput, RulesReportInRunOrder) {
  TestSchool s;
  // A single class slot carries the conflicts: group 1 and teacher 1 each have 2 + 1 = 3 lessons,
  // and the block of 2 finds no run longer than 1. Group 2 fits its 1 lesson but names no teacher.
  // There is no room, so all 4 lessons lack a place, and the slot's on-call need belongs to no
  // turn.
  s.add_slot(1, DayOfWeek::Monday, 8, SlotKind::Class, 1)
      .add_teacher(1)
      .add_group(1)
      .add_requirement(1, 1, 2, 1)
      .add_requirement(1, 2, 1, 1, std::nullopt, blocks({2}))
      .add_group(2)
      .add_requirement(2, 1, 1);
  EXPECT_EQ(issue_texts(validate(s).errors),
            (std::vector<std::string>{
                "GROUP_OVERSUBSCRIBED @g1 available=1 required=3",
                "TEACHER_OVERSUBSCRIBED @t1 capacity=1 required=3",
                "ROOM_POOL_OVERSUBSCRIBED available=0 required=4 students=25",
                "SUBJECT_UNSTAFFED @g2 subjectId=s1",
                "ON_CALL_SLOTS_WITHOUT_TURN required=1 slots=1",
                "FIXED_BLOCKS_DAYS_UNREACHABLE @g1 available=0 needed=1 runLength=2 subjectId=s2",
            }));
}

TEST(ValidateInput, ReferencesThatNoLongerResolveCountForNothing) {
  // An avoidance and a slot block on a removed slot; a simultaneous group and a follows group
  // that name a removed requirement. Kept, they would cut the week and form one cluster.
  TestSchool s;
  // The numbers are tight on purpose: 2 lessons fill the two slots exactly for group, teacher and
  // room. One slot lost to the unknown id 99 would bring up an oversubscription, and keeping
  // requirement 9 would put both ends of the follows link into one cluster.
  s.week(1, 2)
      .add_room(1, 30)
      .add_teacher(1)
      .add_group(1)
      .add_requirement(1, 1, 2, 1)
      .avoid(1, 99, Level::Blocked)
      .block_slot(1, 99)
      .add_simultaneous(1, {requirement_member(1, 1), requirement_member(1, 9)})
      .add_follows(1, requirement_member(1, 1), requirement_member(1, 9));
  // Expects a wholly empty report, so an issue from any rule fails the test and shows its text.
  EXPECT_EQ(issue_texts(validate(s).errors), std::vector<std::string>{});
}

TEST(ValidateInput, SumsSaturateAtTheParameterRange) {
  TestSchool s;
  // The true sum is 4,000,000,000, above the 32-bit signed maximum of 2,147,483,647. It must stop
  // at that maximum, since a wrapped negative sum would look smaller than the one available slot
  // and hide the issue.
  s.week(1, 1)
      .add_group(1)
      .add_requirement(1, 1, 2'000'000'000)
      .add_requirement(1, 2, 2'000'000'000);
  // Runs the one rule and not the full validator, because this school has neither rooms nor
  // teachers and would bring up further issues.
  EXPECT_EQ(issue_texts(run_rule(check_group_oversubscribed, s)),
            (std::vector<std::string>{"GROUP_OVERSUBSCRIBED @g1 available=1 required=2147483647"}));
}

}  // namespace
}  // namespace tessaryn::application
