#include "optimizer/src/input/build_optimizer_input.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "optimizer/tests/input_fixtures.hpp"

namespace tessaryn::optimizer {
namespace {

using namespace testing;
using domain::DayOfWeek;

void ok(const domain::DomainResult& result) {
  ASSERT_TRUE(result.has_value()) << result.error().message();
}

domain::School school_with_two_groups() {
  domain::School school(id(1), "School");
  ok(school.add_time_slot_to_schedule(id(10), DayOfWeek::Monday, at(10), at(10, 50), 0,
                                      domain::SlotKind::Class));
  ok(school.add_time_slot_to_schedule(id(11), DayOfWeek::Monday, at(8), at(8, 50), 1,
                                      domain::SlotKind::Class));
  ok(school.add_time_slot_to_schedule(id(12), DayOfWeek::Monday, at(9), at(9, 10), 0,
                                      domain::SlotKind::Break));
  ok(school.add_teacher(id(20), "X1", "Ana"));
  ok(school.add_teacher(id(21), "X2", "Ben"));
  ok(school.add_subject(id(30), "Maths"));
  ok(school.add_subject(id(31), "Art"));
  ok(school.add_class_group(id(40), "1A", 20));
  ok(school.add_class_group(id(41), "1B", 22));
  ok(school.assign_weekly_subject_requirement(id(40), id(30), 1));
  ok(school.assign_teacher_to_class_group(id(40), id(30), id(20)));
  ok(school.assign_weekly_subject_requirement(id(41), id(30), 1));
  ok(school.assign_weekly_subject_requirement(id(40), id(31), 1));
  ok(school.add_room(id(50), "Hall", 30, {}));
  school.add_complementary_activity(id(60), "Duty");
  ok(school.set_teacher_slot_avoidance(id(21), id(12), domain::TeacherSlotAvoidanceLevel::Strong));
  ok(school.block_class_group_slot(id(41), id(10)));
  ok(school.add_simultaneous_group(id(70), "Together",
                                   {domain::GroupMember::requirement(id(40), id(30)),
                                    domain::GroupMember::requirement(id(41), id(30))}));
  ok(school.add_follows_group(id(71), "Then", domain::GroupMember::requirement(id(40), id(30)),
                              domain::GroupMember::requirement(id(40), id(31)), false));
  ok(school.pin_roster_slot(domain::RosterPin::session(id(40), id(30), id(11))));
  return school;
}

TEST(BuildOptimizerInputTest, CopiesTheSchoolWithSlotsByValue) {
  const domain::School school = school_with_two_groups();
  const OptimizerInput input = build_optimizer_input(school);

  ASSERT_EQ(input.time_slots.size(), 3u);
  const InputSlot eight{at(8),        at(8, 50),        1, domain::SlotKind::Class,
                        std::nullopt, DayOfWeek::Monday};
  EXPECT_NE(std::ranges::find(input.time_slots, eight), input.time_slots.end());
  ASSERT_EQ(input.teachers.size(), 2u);
  EXPECT_EQ(input.teachers[1].full_name, "Ben");
  ASSERT_EQ(input.class_groups.size(), 2u);
  EXPECT_EQ(input.class_groups[0].weekly_subject_requirements.at(0).teacher_id, id(20));
  EXPECT_EQ(input.class_groups[1].number_of_students, 22);
  ASSERT_EQ(input.complementary_activities.size(), 1u);
  EXPECT_EQ(input.complementary_activities[0].teacher_ids, (std::vector{id(20), id(21)}));
  ASSERT_EQ(input.teacher_slot_avoidances.size(), 1u);
  EXPECT_EQ(input.teacher_slot_avoidances[0].slot.kind, domain::SlotKind::Break);
  ASSERT_EQ(input.class_group_slot_blocks.size(), 1u);
  EXPECT_EQ(input.class_group_slot_blocks[0].slot.start_time, at(10));
  ASSERT_EQ(input.roster_pins.size(), 1u);
  EXPECT_EQ(input.roster_pins[0], (InputPin{InputPin::Session{eight, id(40), id(30)}}));
  EXPECT_EQ(input.simultaneous_groups.size(), 1u);
  EXPECT_EQ(input.follows_groups.size(), 1u);
  EXPECT_EQ(input.rostering_objectives, school.rostering_objectives());
}

TEST(BuildOptimizerInputTest, SlotsOfTheSameValueAreTheSameKey) {
  InputSlot a = class_slot(DayOfWeek::Tuesday, 9, 1, id(5));
  InputSlot b = a;
  EXPECT_EQ(a, b);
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
