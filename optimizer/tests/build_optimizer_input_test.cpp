/*
 * Checks how a recorded school turns into the optimizer's input. A school is built by applying
 * events one after another, converted once, and the result is compared field by field with what
 * the events said. The main point is that slots, which the school knows by id, are held by value
 * in the input, so avoidances, blocks and pins carry the whole slot. A second test covers the
 * equality and hash that this use of slots as keys rests on.
 */
#include "optimizer/src/input/build_optimizer_input.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "domain/src/events/school_event.hpp"
#include "optimizer/tests/input_fixtures.hpp"

namespace tessaryn::optimizer {
namespace {

using namespace testing;
using domain::DayOfWeek;

// Makes one change as a recorded event would.
void change(domain::School& school, domain::SchoolEventKind kind) {
  // A rejected event fails the test with the domain's message. The assertion returns from this
  // helper only, so the caller goes on to its next change.
  const domain::DomainResult result = school.apply_checked(domain::SchoolEvent{std::move(kind)});
  ASSERT_TRUE(result.has_value()) << result.error().message();
}

// The order of the events matters: each one names only ids that an earlier one added, such as the
// pin, which needs the class group, the subject and the slot.
domain::School school_with_two_groups() {
  using namespace domain;
  School school(id(1), "School");
  change(school, TimeSlotAdded{id(10), DayOfWeek::Monday, at(10), at(10, 50), 0, SlotKind::Class});
  change(school, TimeSlotAdded{id(11), DayOfWeek::Monday, at(8), at(8, 50), 1, SlotKind::Class});
  change(school, TimeSlotAdded{id(12), DayOfWeek::Monday, at(9), at(9, 10), 0, SlotKind::Break});
  change(school, TeacherAdded{id(20), "X1", "Ana"});
  change(school, TeacherAdded{id(21), "X2", "Ben"});
  change(school, SubjectAdded{id(30), "Maths"});
  change(school, SubjectAdded{id(31), "Art"});
  change(school, ClassGroupAdded{id(40), "1A", 20});
  change(school, ClassGroupAdded{id(41), "1B", 22});
  change(school, WeeklySubjectRequirementAssigned{id(40), id(30), 1});
  // Only 1A's Maths gets a teacher; the other two requirements stay without one.
  change(school, TeacherAssignedToClassGroup{id(40), id(30), id(20)});
  change(school, WeeklySubjectRequirementAssigned{id(41), id(30), 1});
  change(school, WeeklySubjectRequirementAssigned{id(40), id(31), 1});
  change(school, RoomAdded{id(50), "Hall", 30, {}});
  change(school, ComplementaryActivityAdded{id(60), "Duty"});
  change(school, TeacherSlotAvoidanceSet{id(21), id(12), TeacherSlotAvoidanceLevel::Strong});
  change(school, ClassGroupSlotBlocked{id(41), id(10)});
  change(school, SimultaneousGroupAdded{id(70),
                                        "Together",
                                        {GroupMember::requirement(id(40), id(30)),
                                         GroupMember::requirement(id(41), id(30))}});
  change(school, FollowsGroupAdded{id(71), "Then", GroupMember::requirement(id(40), id(30)),
                                   GroupMember::requirement(id(40), id(31)), false});
  change(school, RosterSlotPinned{RosterPin::session(id(40), id(30), id(11))});
  return school;
}

TEST(BuildOptimizerInputTest, CopiesTheSchoolWithSlotsByValue) {
  const domain::School school = school_with_two_groups();
  const OptimizerInput input = build_optimizer_input(school);

  ASSERT_EQ(input.time_slots.size(), 3u);
  // The slot added under id 11, written out by its values; the input is searched for it, so its
  // position does not matter.
  const InputSlot eight{at(8),        at(8, 50),        1, domain::SlotKind::Class,
                        std::nullopt, DayOfWeek::Monday};
  EXPECT_NE(std::ranges::find(input.time_slots, eight), input.time_slots.end());
  ASSERT_EQ(input.teachers.size(), 2u);
  EXPECT_EQ(input.teachers[1].full_name, "Ben");
  ASSERT_EQ(input.class_groups.size(), 2u);
  EXPECT_EQ(input.class_groups[0].weekly_subject_requirements.at(0).teacher_id, id(20));
  EXPECT_EQ(input.class_groups[1].number_of_students, 22);
  ASSERT_EQ(input.complementary_activities.size(), 1u);
  // The activity was added with no teachers named, and the input lists both teachers of the school
  // for it.
  EXPECT_EQ(input.complementary_activities[0].teacher_ids, (std::vector{id(20), id(21)}));
  ASSERT_EQ(input.teacher_slot_avoidances.size(), 1u);
  // The avoidance was recorded against slot id 12, the break, and now holds that slot's own
  // values.
  EXPECT_EQ(input.teacher_slot_avoidances[0].slot.kind, domain::SlotKind::Break);
  ASSERT_EQ(input.class_group_slot_blocks.size(), 1u);
  EXPECT_EQ(input.class_group_slot_blocks[0].slot.start_time, at(10));
  ASSERT_EQ(input.roster_pins.size(), 1u);
  // The pin named slot id 11 and comes out holding the 8:00 slot itself.
  EXPECT_EQ(input.roster_pins[0], (InputPin{InputPin::Session{eight, id(40), id(30)}}));
  EXPECT_EQ(input.simultaneous_groups.size(), 1u);
  EXPECT_EQ(input.follows_groups.size(), 1u);
  EXPECT_EQ(input.rostering_objectives, school.rostering_objectives());
}

TEST(BuildOptimizerInputTest, SlotsOfTheSameValueAreTheSameKey) {
  InputSlot a = class_slot(DayOfWeek::Tuesday, 9, 1, id(5));
  InputSlot b = a;
  EXPECT_EQ(a, b);
  // Equal slots must hash alike, or a lookup in a hash map would miss them. Unequal slots may
  // share a hash, so the cases below compare only the values.
  EXPECT_EQ(InputSlotHash{}(a), InputSlotHash{}(b));
  b.turn_id.reset();
  EXPECT_NE(a, b);
  b = a;
  b.turn_id = id(6);
  EXPECT_NE(a, b);
  b = a;
  b.on_call_teachers_required = 2;
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace tessaryn::optimizer
