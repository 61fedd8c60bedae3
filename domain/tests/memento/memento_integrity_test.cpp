/*
 * Tests check_memento_integrity on a stored school record whose checked references resolve, then
 * on records with chosen references broken. sound_record builds a new record on each call, a test
 * or damage function edits it in place, and kinds_of reduces the report to error kinds so that
 * both its content and its order can be compared. The edits address entries by list position, so a
 * change to the shape of sound_record shifts what they hit. Some tests also pass a faulty record
 * to School::from_memento to show what the restore makes of the same data.
 */
#include "domain/src/memento/memento_integrity.hpp"

#include <gtest/gtest.h>

#include "domain/src/school/school.hpp"
#include "domain/tests/school/school_builders.hpp"

namespace tessaryn::domain {
namespace {

using Kind = DomainError::Kind;
using enum DayOfWeek;

// The record and the tests share these ids, so removing or renaming the entry behind one of them
// leaves its other uses dangling.
const EntityId kTurn = test_id(0x71, 1);
const EntityId kDepartment = test_id(0x70, 1);
const EntityId kRoom = test_id(0x72, 1);

// Subject 1, teachers 1 and 2, class group 1 taking subject 1, a turn, a department, a room,
// elective block 1 and one time slot, all referring to one another correctly.
SchoolMemento sound_record() {
  SchoolMemento memento;
  memento.id = test_id(0x01, 1);
  memento.name = "School";
  memento.subjects = {{subject_id(1), "Maths", "#000000", "MAT", kDepartment}};
  // The on-call map is keyed by turn id, so each key is a reference to check. Teacher 2 starts
  // with an empty map, to which a case can add a key.
  memento.teachers = {{teacher_id(1), "1", "Ana", kDepartment, 1, {{kTurn, 1}}},
                      {teacher_id(2), "2", "Luis", std::nullopt, 0, {}}};
  memento.departments = {{kDepartment, "Sciences"}};
  memento.turns = {{kTurn, "Morning", 0}};
  memento.rooms = {{kRoom, "Room", 30, {subject_id(1)}}};
  memento.schedule.time_slots = {{slot_id(Monday, 0), Monday, *TimeOfDay::from_hms(8, 0),
                                  *TimeOfDay::from_hms(9, 0), 0, SlotKind::Class, kTurn}};
  // The group members and the session pin below all point at this requirement for subject 1. The
  // preferred room is the one use of kRoom outside the room list.
  memento.class_groups = {
      {class_group_id(1),
       "1A",
       20,
       kRoom,
       {{subject_id(1), 2, BlockPattern::spread(), teacher_id(1), teacher_id(2)}}}};
  memento.electives = {{block_id(1),
                        "Band",
                        {{subject_id(1), teacher_id(2), std::nullopt}},
                        {class_group_id(1)},
                        1,
                        BlockPattern::spread()}};
  // The simultaneous group, the follows group and the roster pins each hold one reference to the
  // requirement and one to block 1. Renaming the block therefore breaks three references at once.
  memento.simultaneous_groups = {{group_id(1),
                                  "Sim",
                                  {GroupMember::requirement(class_group_id(1), subject_id(1)),
                                   GroupMember::elective_block(block_id(1))}}};
  memento.follows_groups = {{group_id(2), "Follows",
                             GroupMember::requirement(class_group_id(1), subject_id(1)),
                             GroupMember::elective_block(block_id(1)), false}};
  memento.teacher_slot_avoidances = {
      {teacher_id(1), slot_id(Monday, 0), TeacherSlotAvoidanceLevel::Soft}};
  memento.class_group_slot_blocks = {{class_group_id(1), slot_id(Monday, 0)}};
  memento.roster_pins = {RosterPin::session(class_group_id(1), subject_id(1), slot_id(Monday, 0)),
                         RosterPin::elective_block_slot(block_id(1), slot_id(Monday, 0))};
  memento.complementary_activities = {
      {test_id(0x73, 1), "Library", "LIB", "#ffffff", 1, false, {teacher_id(9)}, false, false}};
  return memento;
}

// A missing report becomes an empty list, the same as a report without entries. Tests for a clear
// record compare with std::nullopt directly, which keeps the two apart.
std::vector<Kind> kinds_of(const std::optional<std::vector<DomainError>>& issues) {
  std::vector<Kind> kinds;
  if (issues) {
    for (const DomainError& issue : *issues) kinds.push_back(issue.kind());
  }
  return kinds;
}

TEST(MementoIntegrity, ASoundRecordHasNoIssues) {
  // A missing teacher of a complementary activity is outside the check.
  EXPECT_EQ(check_memento_integrity(sound_record()), std::nullopt);
}

TEST(MementoIntegrity, IssuesInCheckOrder) {
  struct Case {
    const char* what;
    std::function<void(SchoolMemento&)> damage;
    std::vector<Kind> expected;
  };
  // No entry of the record has this id, so an on-call key made from it cannot resolve.
  const EntityId missing = test_id(0x7f, 1);
  for (const Case& c : std::vector<Case>{
           {"turns of a slot and of two on-call keys",
            [&](SchoolMemento& m) {
              m.turns.clear();
              // The slot and teacher 1 still name the cleared turn, and this key adds a third use.
              // Errors are counted for each use, so two missing ids give three of them.
              m.teachers[1].on_call_by_turn[missing] = 1;
            },
            {Kind::TurnNotFound, Kind::TurnNotFound, Kind::TurnNotFound}},
           {"departments: teachers before subjects",
            [](SchoolMemento& m) { m.departments.clear(); },
            {Kind::DepartmentNotFound, Kind::DepartmentNotFound}},
           {"preferred room, then the room's subject",
            [](SchoolMemento& m) {
              // Class group 1 still prefers the old room id, which is reported before the unknown
              // subject in the room's own list.
              m.rooms[0].id = test_id(0x72, 9);
              m.rooms[0].subject_ids.push_back(subject_id(9));
            },
            {Kind::RoomNotFound, Kind::SubjectNotFound}},
           {"requirement subject then teacher",
            [](SchoolMemento& m) {
              // One member of the simultaneous group and one of the follows group still name
              // subject 1 in class group 1. It is no longer required there, so each adds
              // SubjectNotRequiredInClassGroup, while the session pin on the same pair adds
              // nothing.
              auto& r = m.class_groups[0].weekly_subject_requirements[0];
              r.subject_id = subject_id(9);
              r.teacher_id = teacher_id(9);
              // Without a co-teacher, teacher 9 is the only source of teacher errors in this
              // requirement.
              r.co_teacher_id.reset();
            },
            {Kind::SubjectNotFound, Kind::TeacherNotFound, Kind::SubjectNotRequiredInClassGroup,
             Kind::SubjectNotRequiredInClassGroup}},
           {"co-teacher equal to the teacher",
            [](SchoolMemento& m) {
              m.class_groups[0].weekly_subject_requirements[0].co_teacher_id = teacher_id(1);
            },
            {Kind::CoTeacherSameAsPrimary}},
           {"missing co-teacher without a teacher",
            [](SchoolMemento& m) {
              // One co-teacher breaks two rules here: the id is looked up first, then the need for
              // a primary teacher is checked.
              m.electives[0].subject_assignments[0] = {subject_id(1), std::nullopt, teacher_id(9)};
            },
            {Kind::TeacherNotFound, Kind::CoTeacherRequiresPrimaryTeacher}},
           {"participant, then members and pins of the block",
            [](SchoolMemento& m) {
              m.electives[0].participating_class_group_ids.push_back(class_group_id(9));
              // The simultaneous member, the follows member and the block pin still name block 1,
              // which gives the three block errors after the participant's.
              m.electives[0].id = block_id(9);
            },
            {Kind::ClassGroupNotFound, Kind::ElectiveBlockNotFound, Kind::ElectiveBlockNotFound,
             Kind::ElectiveBlockNotFound}},
           {"avoidance, slot block and pins on a missing slot",
            [](SchoolMemento& m) { m.schedule.time_slots[0].id = slot_id(Friday, 9); },
            {Kind::TimeSlotNotFound, Kind::TimeSlotNotFound, Kind::TimeSlotNotFound,
             Kind::TimeSlotNotFound}},
           {"avoidance teacher and slot block class group",
            [](SchoolMemento& m) {
              m.teacher_slot_avoidances[0].teacher_id = teacher_id(9);
              m.class_group_slot_blocks[0].class_group_id = class_group_id(9);
            },
            {Kind::TeacherNotFound, Kind::ClassGroupNotFound}},
           {"session pin names a missing class group and subject",
            [](SchoolMemento& m) {
              // The class group and the subject of a session pin are looked up independently, so
              // both are reported.
              m.roster_pins[0] =
                  RosterPin::session(class_group_id(9), subject_id(9), slot_id(Monday, 0));
            },
            {Kind::ClassGroupNotFound, Kind::SubjectNotFound}},
           {"member naming a missing class group reports only that",
            [](SchoolMemento& m) {
              // Without the class group there is no requirement to look for, so the unknown
              // subject 9 adds no second error.
              m.simultaneous_groups[0].members[0] =
                  GroupMember::requirement(class_group_id(9), subject_id(9));
            },
            {Kind::ClassGroupNotFound}},
       }) {
    // Each case damages its own record, so no change carries over into the next one.
    SchoolMemento memento = sound_record();
    c.damage(memento);
    EXPECT_EQ(kinds_of(check_memento_integrity(memento)), c.expected) << c.what;
  }
}

TEST(MementoIntegrity, ASessionPinWithoutRequirementIsNoIssue) {
  SchoolMemento memento = sound_record();
  // Subject 2 exists, but class group 1 does not require it. A session pin may name such a pair; a
  // group member may not.
  memento.subjects.push_back({subject_id(2), "Art", std::nullopt, std::nullopt, std::nullopt});
  memento.roster_pins[0] = RosterPin::session(class_group_id(1), subject_id(2), slot_id(Monday, 0));
  EXPECT_EQ(check_memento_integrity(memento), std::nullopt);
}

TEST(MementoIntegrity, ReportLineAndRestoreAsStored) {
  SchoolMemento memento = sound_record();
  // Clearing the turns breaks the slot's turn and teacher 1's on-call key, the first two of the
  // four issues in the line below.
  memento.turns.clear();
  memento.subjects[0].department_id.reset();
  memento.teachers[0].department_id.reset();
  memento.rooms[0].subject_ids = {subject_id(9)};
  memento.class_groups[0].preferred_room_id = test_id(0x72, 9);
  const auto issues = check_memento_integrity(memento);
  // ASSERT ends the test here if there is no report, before the optional is dereferenced.
  ASSERT_TRUE(issues);
  EXPECT_EQ(integrity_report_line(memento.id, *issues),
            "tessaryn-persistence: school " + memento.id.to_string() +
                " snapshot has 4 referential integrity issue(s): [TurnNotFound, TurnNotFound, "
                "RoomNotFound, SubjectNotFound]");
  // The restore does not clear the dangling room id: the class group still names the missing room
  // afterwards.
  const SchoolUnderTest school = School::from_memento(memento);
  EXPECT_EQ(school.find_class_group(class_group_id(1))->preferred_room_id, test_id(0x72, 9));
}

// A repeated id is reported like a dangling reference, as the Duplicated... variant of its
// list, after the reference checks; the restore keeps the first member of each id.
TEST(MementoIntegrity, RepeatedIdsAreIssues) {
  SchoolMemento memento = sound_record();
  memento.subjects.push_back({subject_id(1), "Music", std::nullopt, std::nullopt, std::nullopt});
  memento.teachers.push_back({teacher_id(1), "9", "Eva", std::nullopt, 0, {}});
  // This turn has a name of its own. The repeated id alone makes it an issue, although the
  // reported kind speaks of a name.
  memento.turns.push_back({kTurn, "Evening", 1});
  memento.rooms.push_back({kRoom, "Other room", 10, {}});
  memento.complementary_activities.push_back(memento.complementary_activities.front());
  const auto issues = check_memento_integrity(memento);
  ASSERT_TRUE(issues.has_value());
  // Rooms are reported before turns, whatever order the test adds them in.
  EXPECT_EQ(*issues, (std::vector<DomainError>{Kind::DuplicatedSubject, Kind::DuplicatedTeacher,
                                               Kind::DuplicatedRoomName, Kind::DuplicatedTurnName,
                                               Kind::DuplicatedComplementaryActivityCode}));
  const SchoolUnderTest school = School::from_memento(memento);
  EXPECT_EQ(school.find_subject(subject_id(1))->name, "Maths");
  EXPECT_EQ(school.find_teacher(teacher_id(1))->full_name, "Ana");
  EXPECT_EQ(school.turns().size(), 1u);
  EXPECT_EQ(school.find_room(kRoom)->name, "Room");
}

}  // namespace
}  // namespace tessaryn::domain
