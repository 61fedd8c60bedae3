/*
 * Applies roster repairs to a sample school through the school service and checks the school that
 * results, or the error when a repair no longer fits. Accepted repairs go through one fixture
 * helper, which records how many versions the school gained; refused ones go through another,
 * which requires the version to stand still and hands back the error. The fixture builds its
 * school anew for every test. The last test needs no service and calls the room-naming function
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "application/src/service/repair_lookups.hpp"
#include "application/tests/support/sample_school.hpp"
#include "application/tests/support/service_fixture.hpp"

namespace tessaryn::application {
namespace {

using domain::EntityId;
using roster::RosterRepair;
using testing::expect_ok;

class RepairTest : public testing::ServiceTest {
 protected:
  RepairTest() : s_(testing::build_sample_school(service())) {}

  // Applies a repair that has to succeed. The view it returns is compared with a separate
  // get_school call, so an answer that differs from the stored school fails the test.
  // versions_added_ is overwritten on every call and thus counts the last repair alone.
  SchoolView repair(const RosterRepair& repair) {
    const domain::SchoolVersion before = version_of(s_.school);
    SchoolView view = expect_ok(service().apply_roster_repair(s_.school, repair));
    versions_added_ = version_of(s_.school) - before;
    EXPECT_EQ(view, expect_ok(service().get_school(s_.school)));
    return view;
  }
  // For repairs expected to fail, since error() is taken without a look at has_value(). The
  // version is compared before and after, so a repair that stored one step and then failed would
  // show up here.
  ServiceError refusal(const RosterRepair& repair) {
    const domain::SchoolVersion before = version_of(s_.school);
    ServiceResult<SchoolView> answer = service().apply_roster_repair(s_.school, repair);
    EXPECT_EQ(version_of(s_.school), before);
    return answer.error();
  }
  std::vector<std::string> room_names(const SchoolView& view) {
    std::vector<std::string> names;
    for (const RoomView& room : view.rooms) names.push_back(room.name);
    std::ranges::sort(names);
    return names;
  }

  testing::SampleSchool s_;
  domain::SchoolVersion versions_added_ = 0;
};

// Expected when a repair lacks an id it needs, and also when the lesson or activity it names has
// been removed already.
const ServiceError kPredates =
    ServiceError::invalid_argument("this repair predates one-click apply");
const ServiceError kSlotGone = ServiceError::invalid_argument("the repaired slot no longer exists");

TEST_F(RepairTest, UnblockTeacherSlotClearsTheAvoidance) {
  expect_ok(service().set_teacher_slot_avoidance(s_.school, s_.teacher, s_.slot2,
                                                 domain::TeacherSlotAvoidanceLevel::Blocked));
  EXPECT_EQ(refusal(roster::UnblockTeacherSlot{"Ana", 0, "09:00", std::nullopt}), kPredates);
  // The start time has to match as text: 9:00 doesn't find the slot 09:00. On the next line the
  // time is right but the day is not.
  EXPECT_EQ(refusal(roster::UnblockTeacherSlot{"Ana", 0, "9:00", s_.teacher}), kSlotGone);
  EXPECT_EQ(refusal(roster::UnblockTeacherSlot{"Ana", 1, "09:00", s_.teacher}), kSlotGone);
  EXPECT_TRUE(repair(roster::UnblockTeacherSlot{"Ana", 0, "09:00", s_.teacher})
                  .teacher_slot_avoidances.empty());
  EXPECT_EQ(versions_added_, 1u);
}

// The switch is off, yet the number still moves: 2 more gives 27, so the cap stood at 25. The
// second repair would give 27 + 4,000,000,000 = 4,000,000,027, which lies above INT32_MAX,
// 2,147,483,647, where the cap stops.
TEST_F(RepairTest, RaiseWeeklyCapAddsTheExtraWhateverTheSwitch) {
  const SchoolView view = repair(roster::RaiseWeeklyCap{"Ana", 2});
  EXPECT_EQ(view.rostering_objectives.max_weekly_in_school_slots.maximum, 27);
  EXPECT_FALSE(view.rostering_objectives.max_weekly_in_school_slots.enabled);
  // Far beyond 32 bits' reach, the maximum saturates instead of wrapping.
  EXPECT_EQ(repair(roster::RaiseWeeklyCap{"Ana", 4'000'000'000u})
                .rostering_objectives.max_weekly_in_school_slots.maximum,
            INT32_MAX);
}

TEST_F(RepairTest, EaseDailyMinimumLowersItOrSwitchesItOff) {
  domain::RosteringObjectives objectives;
  objectives.min_daily_teaching_slots = {.enabled = true, .minimum = 3};
  expect_ok(service().set_rostering_objectives(s_.school, objectives));
  SchoolView view = repair(roster::EaseDailyMinimum{"Ana", 0, 1});
  EXPECT_EQ(view.rostering_objectives.min_daily_teaching_slots,
            (domain::MinDailyTeachingSetting{.enabled = true, .minimum = 2}));
  // Lowering 2 by 2 would leave a minimum of 0. The setting is switched off instead and keeps its
  // last number, 2.
  view = repair(roster::EaseDailyMinimum{"Ana", 0, 2});
  EXPECT_EQ(view.rostering_objectives.min_daily_teaching_slots,
            (domain::MinDailyTeachingSetting{.enabled = false, .minimum = 2}));
}

TEST_F(RepairTest, DropSessionsLowersOrRemovesTheLesson) {
  expect_ok(service().remove_simultaneous_group(s_.school, s_.simultaneous));
  expect_ok(service().remove_follows_group(s_.school, s_.follows));
  // Returns a copy, as the auto return type drops references. Maths is the single entry, so the
  // list is empty once Maths goes.
  const auto maths_of = [&](const SchoolView& view) {
    return view.class_groups[0].weekly_subject_requirements;
  };
  SchoolView view =
      repair(roster::DropSessions{"Maths", 1, s_.class_group, s_.subject, std::nullopt});
  EXPECT_EQ(maths_of(view).at(0).weekly_slots_required, 1);
  // One session is left of the 2 there were, so dropping 5 goes past zero and the requirement is
  // removed. A further drop has nothing to act on and is refused.
  view = repair(roster::DropSessions{"Maths", 5, s_.class_group, s_.subject, std::nullopt});
  EXPECT_TRUE(maths_of(view).empty());
  EXPECT_EQ(refusal(roster::DropSessions{"Maths", 1, s_.class_group, s_.subject, std::nullopt}),
            kPredates);

  expect_ok(service().set_elective_block_weekly_slots(s_.school, s_.block, 2));
  // An elective block behaves differently from a lesson: dropping 9 of its 2 sessions leaves 1,
  // and the block stays.
  view = repair(roster::DropSessions{"Options", 9, std::nullopt, std::nullopt, s_.block});
  EXPECT_EQ(view.electives.at(0).weekly_slots_required, 1);
  EXPECT_EQ(refusal(roster::DropSessions{"?", 1, s_.class_group, std::nullopt, std::nullopt}),
            kPredates);
}

TEST_F(RepairTest, AddOnCallCoverLowersTheCountToAtLeastZero) {
  expect_ok(service().set_time_slot_on_call_teachers_required(s_.school, s_.slot, 2));
  // The slot asks for 2 teachers and the repair for 3 fewer, so the count stops at 0 instead of
  // passing below it.
  const SchoolView view = repair(roster::AddOnCallCover{0, "08:00", 3});
  for (const TimeSlotView& slot : view.bell_schedule) EXPECT_EQ(slot.on_call_teachers_required, 0);
}

TEST_F(RepairTest, CompleteActivityLowersItsHoursOrRemovesIt) {
  expect_ok(service().set_complementary_activity_weekly_hours(s_.school, s_.activity, 3));
  EXPECT_EQ(repair(roster::CompleteActivity{"Library", 1, s_.activity})
                .complementary_activities.at(0)
                .weekly_hours,
            2);
  EXPECT_TRUE(
      repair(roster::CompleteActivity{"Library", 2, s_.activity}).complementary_activities.empty());
  EXPECT_EQ(refusal(roster::CompleteActivity{"Library", 2, s_.activity}), kPredates);
}

TEST_F(RepairTest, AddRoomsNamesEachNewRoomFreely) {
  expect_ok(service().add_room(s_.school, "Aula extra", 10, {}));
  const SchoolView view = repair(roster::AddRooms{0, "08:00", 3});
  // One version per room: the three rooms are stored as three separate changes.
  EXPECT_EQ(versions_added_, 3u);
  EXPECT_EQ(room_names(view), (std::vector<std::string>{"Aula extra", "Aula extra 2",
                                                        "Aula extra 3", "Aula extra 4", "Room 1"}));
  for (const RoomView& room : view.rooms) {
    if (room.name.starts_with("Aula extra ")) {
      EXPECT_EQ(room.capacity, 28);
      EXPECT_TRUE(room.subject_ids.empty());
    }
  }
}

TEST_F(RepairTest, AddRoomsAvoidsANameTheSchoolWouldRefuse) {
  expect_ok(service().add_room(s_.school, "AULA EXTRA", 10, {}));
  // A count of 0 still adds one room. Its name skips Aula extra because AULA EXTRA differs from it
  // in letter case alone.
  EXPECT_EQ(room_names(repair(roster::AddRooms{0, "", 0})),
            (std::vector<std::string>{"AULA EXTRA", "Aula extra 2", "Room 1"}));
  EXPECT_EQ(versions_added_, 1u);
}

TEST_F(RepairTest, RoomCountsAboveTheCapAreRefusedBeforeAnyRoomIsAdded) {
  EXPECT_EQ(refusal(roster::AddRooms{0, "", 4'000'000'000u}).kind(),
            ServiceError::Kind::invalid_argument);
  EXPECT_EQ(
      refusal(roster::AddRoomCapacity{"Room 1", SchoolService::kMaxRoomsPerRepair + 1, s_.room})
          .kind(),
      ServiceError::Kind::invalid_argument);
  EXPECT_EQ(refusal(roster::AddRoomCapacity{"Room 1", 1, std::nullopt}), kPredates);
}

TEST_F(RepairTest, AddRoomCapacityCopiesTheRoom) {
  const EntityId lab =
      expect_ok(service().add_room(s_.school, "Lab", 24, {s_.subject2, s_.subject}))
          .rooms.back()
          .id;
  const SchoolView view = repair(roster::AddRoomCapacity{"Lab", 2, lab});
  EXPECT_EQ(versions_added_, 2u);
  EXPECT_EQ(room_names(view), (std::vector<std::string>{"Lab", "Lab 2", "Lab 3", "Room 1"}));
  for (const RoomView& room : view.rooms) {
    if (room.name.starts_with("Lab")) {
      EXPECT_EQ(room.capacity, 24);
      EXPECT_EQ(room.subject_ids.size(), 2u);
    }
  }
}

TEST_F(RepairTest, UnpinSlotReleasesThePin) {
  expect_ok(service().pin_roster_slot(
      s_.school, domain::RosterPin::session(s_.class_group, s_.subject, s_.slot)));
  // This repair names no existing slot and no ids either, and the slot error wins: the slot is
  // looked up before the ids are checked.
  EXPECT_EQ(refusal(roster::UnpinSlot{"1A", 0, "10:00", std::nullopt, std::nullopt, std::nullopt}),
            kSlotGone);
  EXPECT_EQ(refusal(roster::UnpinSlot{"1A", 0, "08:00", std::nullopt, s_.subject, std::nullopt}),
            kPredates);
  EXPECT_TRUE(repair(roster::UnpinSlot{"1A", 0, "08:00", s_.class_group, s_.subject, std::nullopt})
                  .roster_pins.empty());
}

TEST_F(RepairTest, UnknownSchoolIsNotFoundWhateverTheRepair) {
  EXPECT_EQ(service()
                .apply_roster_repair(testing::numbered_id(999), roster::RaiseWeeklyCap{"Ana", 1})
                .error(),
            ServiceError::persistence("school not found"));
}

// The plain name comes first, then numbers from 2 upwards until one is free, so a gap is filled:
// with Aula extra and Aula extra 3 taken, the answer is Aula extra 2. Letter case is ignored in
// the comparison, but an accent makes a different name.
TEST(UniqueRoomNameTest, FirstFreeNumber) {
  const auto rooms = [](std::vector<std::string> names) {
    std::vector<RoomView> views;
    for (std::string& name : names) views.push_back({.name = std::move(name)});
    return views;
  };
  EXPECT_EQ(unique_room_name({}, "Aula extra"), "Aula extra");
  EXPECT_EQ(unique_room_name(rooms({"Aula extra", "Aula extra 2"}), "Aula extra"), "Aula extra 3");
  EXPECT_EQ(unique_room_name(rooms({"Aula extra", "Aula extra 3"}), "Aula extra"), "Aula extra 2");
  EXPECT_EQ(unique_room_name(rooms({"aula EXTRA"}), "Aula extra"), "Aula extra 2");
  EXPECT_EQ(unique_room_name(rooms({"Aula éxtra"}), "Aula extra"), "Aula extra");
}

}  // namespace
}  // namespace tessaryn::application
