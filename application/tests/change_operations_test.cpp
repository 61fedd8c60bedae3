/*
 * Runs the school service's change operations against a sample school, one table row per case,
 * through a single parameterised test. A row gives the call to make, the event it should record
 * and, where useful, a check on the view that comes back. The test builds a fresh sample, notes
 * its version and how many ids were drawn, makes the call, and then compares the stored event, the
 * reloaded school and a replay of that event. Rows therefore state just what is particular to
 * their operation, such as which input is trimmed, kept as sent or adjusted later.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "application/tests/support/sample_school.hpp"
#include "application/tests/support/service_fixture.hpp"

namespace tessaryn::application {
namespace {

using domain::DayOfWeek;
using domain::EntityId;
using domain::GroupMember;
using domain::RosterPin;
using domain::SchoolEvent;
using testing::SampleSchool;

// The ids an operation draws, in order: ids[1] is the first.
struct NewIds {
  // How many ids had been drawn when the operation was about to start. It has to be read after the
  // sample is built and before the call; otherwise the expected ids are shifted. With 40 drawn
  // before, ids[1] is number 41 and ids[2] is number 42.
  std::uint64_t drawn_before = 0;
  // Counting starts at 1, as index 0 would name the last id drawn before the operation. Nothing
  // checks that the operation really drew the id asked for; a wrong index shows up as a failed
  // comparison.
  EntityId operator[](std::uint64_t n) const { return testing::numbered_id(drawn_before + n); }
};

// Rows fill this aggregate by position, so the order of the fields matters. The run and event
// functions are called without a test and must be set, as calling an empty std::function throws;
// the check may be left out.
struct ChangeCase {
  // Becomes the last part of the test's name, so it must be unique in the table and consist of
  // letters and digits, as GoogleTest demands of parameter names.
  std::string name;
  // Makes the one call under test. It must lead to exactly one stored event, because the test
  // expects the version to rise by 1.
  std::function<ServiceResult<SchoolView>(const SchoolService&, const SampleSchool&)> run;
  // Builds the expected event separately from the call, so that a difference between what was sent
  // and what is recorded is spelled out in the row.
  std::function<SchoolEvent(const SampleSchool&, const NewIds&)> event;
  // Looks at effects in the returned view that deserve a direct statement. It runs after the
  // comparisons common to the rows and is skipped when empty.
  std::function<void(const SchoolView&, const SampleSchool&, const NewIds&)> check = {};
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// ChangeCase. Without it a failing case would be printed as the raw bytes of the struct instead of
// its name.
void PrintTo(const ChangeCase& change, std::ostream* out) { *out << change.name; }

// Searches linearly for the first item with the id and gives null if there is none. The pointer
// leads into the given vector, so it is valid just as long as that vector lives and is not
// changed.
template <class T>
const T* by_id(const std::vector<T>& items, const EntityId& id) {
  for (const T& item : items) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

// Dereferences the parse result unchecked, so it is meant for literals that form a valid time of
// day.
domain::TimeOfDay hm(int h, int m) { return *domain::TimeOfDay::from_hms(h, m); }

// The lambdas capture nothing and get the sample and ids as arguments, so rows share no state.
// Their order has no influence on the results, and a row can be added or removed without touching
// the others.
const std::vector<ChangeCase>& change_cases() {
  using S = SampleSchool;
  using Svc = SchoolService;
  // A function-local static is built on the first call and then kept, which is what makes
  // returning a reference to it valid.
  static const std::vector<ChangeCase> cases = {
      {"RenameSchool",
       [](const Svc& svc, const S& s) { return svc.rename_school(s.school, " Nou "); },
       [](const S&, const NewIds&) { return SchoolEvent{domain::SchoolRenamed{" Nou "}}; },
       [](const SchoolView& v, const S&, const NewIds&) { EXPECT_EQ(v.name, " Nou "); }},
      {"AddDepartment",
       [](const Svc& svc, const S& s) { return svc.add_department(s.school, " Arts "); },
       [](const S&, const NewIds& ids) {
         // The department name keeps its outer blanks in the event, and the check below expects
         // them in the view as well.
         return SchoolEvent{domain::DepartmentAdded{ids[1], " Arts "}};
       },
       [](const SchoolView& v, const S&, const NewIds& ids) {
         // Guards the dereference on the next line. ASSERT leaves the enclosing function on
         // failure, which works here because the check lambda returns void.
         ASSERT_NE(by_id(v.departments, ids[1]), nullptr);
         EXPECT_EQ(by_id(v.departments, ids[1])->name, " Arts ");
       }},
      {"RenameDepartment",
       [](const Svc& svc, const S& s) {
         return svc.rename_department(s.school, s.department, "Sci");
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::DepartmentRenamed{s.department, "Sci"}};
       }},
      {"RemoveDepartment",
       [](const Svc& svc, const S& s) { return svc.remove_department(s.school, s.department); },
       [](const S& s, const NewIds&) {
         // The check that follows expects no departments at all, so the sample has to hold exactly
         // this one.
         return SchoolEvent{domain::DepartmentRemoved{s.department}};
       },
       [](const SchoolView& v, const S&, const NewIds&) { EXPECT_TRUE(v.departments.empty()); }},
      {"AddSubject", [](const Svc& svc, const S& s) { return svc.add_subject(s.school, "Music"); },
       [](const S&, const NewIds& ids) {
         // Adding a subject this way records just an id and a name; the creating operation in the
         // next row has its own event with code, colour and department.
         return SchoolEvent{domain::SubjectAdded{ids[1], "Music"}};
       }},
      {"CreateSubject",
       [](const Svc& svc, const S& s) {
         // The code has outer blanks and the colour is in upper case on purpose, to show which of
         // the two forms reaches the event.
         return svc.create_subject(s.school, "Latin", " lt ", "#FF000A", s.department);
       },
       [](const S& s, const NewIds& ids) {
         // The code is trimmed before it is recorded but keeps its lower case. The colour is
         // parsed into numbers: FF is 255, 00 is 0 and 0A is 10.
         return SchoolEvent{domain::SubjectCreated{ids[1], "Latin", "lt",
                                                   domain::SubjectColor{255, 0, 10}, s.department}};
       },
       [](const SchoolView& v, const S& s, const NewIds& ids) {
         const SubjectView* subject = by_id(v.subjects, ids[1]);
         ASSERT_NE(subject, nullptr);
         // The event holds "lt", yet the view shows "LT". As the view builder copies the code
         // unchanged, the upper-casing belongs to applying the event, and a replay gives the same
         // result.
         EXPECT_EQ(subject->code, "LT");
         // The three numbers 255, 0 and 10 are written back in lower case, so the text differs
         // from the one sent although the colour is the same.
         EXPECT_EQ(subject->color, "#ff000a");
         EXPECT_EQ(subject->department_id, s.department);
       }},
      {"CreateSubjectBlankCode",
       [](const Svc& svc, const S& s) {
         // A code of blanks is sent together with no colour and no department, the sparsest form
         // of this call.
         return svc.create_subject(s.school, "Greek", "  ", std::nullopt, std::nullopt);
       },
       [](const S&, const NewIds& ids) {
         // Two blanks trim down to nothing, which is recorded as an absent code, not as an empty
         // string, and the call still succeeds.
         return SchoolEvent{
             domain::SubjectCreated{ids[1], "Greek", std::nullopt, std::nullopt, std::nullopt}};
       }},
      {"RenameSubject",
       [](const Svc& svc, const S& s) {
         return svc.rename_subject(s.school, s.subject, "Algebra");
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::SubjectRenamed{s.subject, "Algebra"}};
       }},
      {"SetSubjectCode",
       [](const Svc& svc, const S& s) { return svc.set_subject_code(s.school, s.subject, " mat"); },
       [](const S& s, const NewIds&) {
         // The leading blank stays in the event here, whereas creating a subject trims its code
         // before recording it.
         return SchoolEvent{domain::SubjectCodeChanged{s.subject, " mat"}};
       }},
      {"SetSubjectColor",
       [](const Svc& svc, const S& s) {
         return svc.set_subject_color(s.school, s.subject, "#2F4EA8");
       },
       [](const S& s, const NewIds&) {
         // The hex pairs 2F, 4E and A8 arrive in the event as three numbers, so the case of the
         // letters sent is no longer known from here on.
         return SchoolEvent{domain::SubjectColorChanged{s.subject, {0x2f, 0x4e, 0xa8}}};
       },
       [](const SchoolView& v, const S& s, const NewIds&) {
         // Reads the colour back through the view, where the same value comes out in lower case.
         EXPECT_EQ(by_id(v.subjects, s.subject)->color, "#2f4ea8");
       }},
      {"SetSubjectDepartment",
       [](const Svc& svc, const S& s) {
         return svc.set_subject_department(s.school, s.subject, s.department);
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::SubjectDepartmentSet{s.subject, s.department}};
       }},
      {"RemoveSubject",
       [](const Svc& svc, const S& s) { return svc.remove_subject(s.school, s.subject2); },
       [](const S& s, const NewIds&) { return SchoolEvent{domain::SubjectRemoved{s.subject2}}; }},
      {"AddTeacher",
       [](const Svc& svc, const S& s) { return svc.add_teacher(s.school, "33333333C", " Eva "); },
       [](const S&, const NewIds& ids) {
         // The outer blanks of the teacher's name are recorded as sent, as with department names.
         return SchoolEvent{domain::TeacherAdded{ids[1], "33333333C", " Eva "}};
       }},
      {"RenameTeacher",
       [](const Svc& svc, const S& s) {
         return svc.rename_teacher(s.school, s.teacher, " Ana R ");
       },
       [](const S& s, const NewIds&) {
         // Renaming keeps the blanks too, and the check below confirms that they survive into the
         // view.
         return SchoolEvent{domain::TeacherRenamed{s.teacher, " Ana R "}};
       },
       [](const SchoolView& v, const S& s, const NewIds&) {
         EXPECT_EQ(by_id(v.teachers, s.teacher)->full_name, " Ana R ");
       }},
      {"SetTeacherIdCard",
       [](const Svc& svc, const S& s) {
         return svc.set_teacher_id_card(s.school, s.teacher, "44444444D");
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::TeacherIdCardSet{s.teacher, "44444444D"}};
       }},
      {"SetTeacherDepartment",
       [](const Svc& svc, const S& s) {
         return svc.set_teacher_department(s.school, s.teacher, s.department);
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::TeacherDepartmentSet{s.teacher, s.department}};
       }},
      {"SetTeacherTurnOnCall",
       [](const Svc& svc, const S& s) {
         return svc.set_teacher_turn_on_call(s.school, s.teacher, s.turn, 2);
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::TeacherTurnOnCallSet{s.teacher, s.turn, 2}};
       },
       [](const SchoolView& v, const S& s, const NewIds&) {
         // The weekly figure is the sum over the teacher's turns. A result of 2 after setting one
         // turn to 2 means that the teacher's other turns must add up to 0.
         EXPECT_EQ(by_id(v.teachers, s.teacher)->weekly_on_call, 2);
       }},
      {"SetTeacherSlotAvoidance",
       [](const Svc& svc, const S& s) {
         return svc.set_teacher_slot_avoidance(s.school, s.teacher, s.slot,
                                               domain::TeacherSlotAvoidanceLevel::Strong);
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::TeacherSlotAvoidanceSet{
             s.teacher, s.slot, domain::TeacherSlotAvoidanceLevel::Strong}};
       },
       [](const SchoolView& v, const S&, const NewIds&) {
         // The size is asserted before index 0 is read. It also shows that the setting leaves one
         // record for the school, so the sample may not bring avoidances for other pairs.
         ASSERT_EQ(v.teacher_slot_avoidances.size(), 1u);
         EXPECT_EQ(v.teacher_slot_avoidances[0].level, domain::TeacherSlotAvoidanceLevel::Strong);
       }},
      {"SetTeacherSlotAvoidancesEmpty",
       [](const Svc& svc, const S& s) {
         // An empty slot list is a valid request and not an error: the call has to succeed and
         // raise the version like the others.
         return svc.set_teacher_slot_avoidances(s.school, s.teacher, {},
                                                domain::TeacherSlotAvoidanceLevel::Soft);
       },
       [](const S& s, const NewIds&) {
         // The level is recorded even though there is no slot to which it could apply, because the
         // event mirrors the request.
         return SchoolEvent{domain::TeacherSlotAvoidancesSet{
             s.teacher, {}, domain::TeacherSlotAvoidanceLevel::Soft}};
       }},
      {"ClearTeacherSlotAvoidance",
       [](const Svc& svc, const S& s) {
         return svc.clear_teacher_slot_avoidance(s.school, s.teacher, s.slot);
       },
       [](const S& s, const NewIds&) {
         // Clearing names just the teacher and the slot. The level is not needed, as a pair is
         // looked up without it.
         return SchoolEvent{domain::TeacherSlotAvoidanceCleared{s.teacher, s.slot}};
       }},
      {"AssignTeacherToClassGroup",
       [](const Svc& svc, const S& s) {
         return svc.assign_teacher_to_class_group(s.school, s.class_group2, s.subject, s.teacher2);
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{
             domain::TeacherAssignedToClassGroup{s.class_group2, s.subject, s.teacher2}};
       },
       [](const SchoolView& v, const S& s, const NewIds&) {
         // Index 0 relies on the sample giving the second class group the subject as its first
         // requirement. The comparison is between an optional id and a plain one, so an absent
         // teacher fails it.
         EXPECT_EQ(by_id(v.class_groups, s.class_group2)->weekly_subject_requirements[0].teacher_id,
                   s.teacher2);
       }},
      {"RemoveTeacher",
       [](const Svc& svc, const S& s) { return svc.remove_teacher(s.school, s.teacher); },
       [](const S& s, const NewIds&) { return SchoolEvent{domain::TeacherRemoved{s.teacher}}; }},
      {"AddRoomTrimsName",
       [](const Svc& svc, const S& s) { return svc.add_room(s.school, " Lab ", 24, {s.subject}); },
       [](const S& s, const NewIds& ids) {
         // Adding a room trims the name before recording it: " Lab " becomes "Lab". The check
         // below finds the same trimmed text in the view.
         return SchoolEvent{domain::RoomAdded{ids[1], "Lab", 24, {s.subject}}};
       },
       [](const SchoolView& v, const S& s, const NewIds& ids) {
         const RoomView* room = by_id(v.rooms, ids[1]);
         ASSERT_NE(room, nullptr);
         EXPECT_EQ(room->name, "Lab");
         EXPECT_EQ(room->subject_ids, std::vector<EntityId>{s.subject});
       }},
      {"RenameRoomKeepsBlanks",
       [](const Svc& svc, const S& s) { return svc.rename_room(s.school, s.room, " Hall "); },
       [](const S& s, const NewIds&) {
         // Renaming a room does not trim, unlike adding one, so both blanks are expected in the
         // event. The two rows together pin down that difference.
         return SchoolEvent{domain::RoomRenamed{s.room, " Hall "}};
       }},
      {"SetRoomCapacity",
       [](const Svc& svc, const S& s) { return svc.set_room_capacity(s.school, s.room, 12); },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::RoomCapacitySet{s.room, 12}};
       }},
      {"SetRoomSubjectsKeepsList",
       [](const Svc& svc, const S& s) {
         return svc.set_room_subjects(s.school, s.room, {s.subject2, s.subject, s.subject2});
       },
       [](const S& s, const NewIds&) {
         // The list is recorded exactly as received, with its order and with the subject that
         // occurs twice. Removing duplicates before recording would break this row.
         return SchoolEvent{domain::RoomSubjectsSet{s.room, {s.subject2, s.subject, s.subject2}}};
       }},
      {"RemoveRoom", [](const Svc& svc, const S& s) { return svc.remove_room(s.school, s.room); },
       [](const S& s, const NewIds&) { return SchoolEvent{domain::RoomRemoved{s.room}}; }},
      {"AddTurnTrims", [](const Svc& svc, const S& s) { return svc.add_turn(s.school, " Tarde "); },
       [](const S&, const NewIds& ids) {
         // Turn names are trimmed on adding, so " Tarde " is recorded as "Tarde".
         return SchoolEvent{domain::TurnAdded{ids[1], "Tarde"}};
       }},
      {"RenameTurnTrims",
       [](const Svc& svc, const S& s) { return svc.rename_turn(s.school, s.turn, " Early "); },
       [](const S& s, const NewIds&) {
         // Turns are trimmed on renaming as well, which sets them apart from rooms, whose new name
         // is kept as sent.
         return SchoolEvent{domain::TurnRenamed{s.turn, "Early"}};
       }},
      {"ReorderTurns",
       [](const Svc& svc, const S& s) {
         return svc.reorder_turns(s.school, {s.turn2, s.turn});
       },
       [](const S& s, const NewIds&) {
         // The event carries the complete new order and not single moves. The view lists turns by
         // position, so the turn named first here must come out at index 0.
         return SchoolEvent{domain::TurnsReordered{{s.turn2, s.turn}}};
       },
       [](const SchoolView& v, const S& s, const NewIds&) { EXPECT_EQ(v.turns[0].id, s.turn2); }},
      {"RemoveTurn", [](const Svc& svc, const S& s) { return svc.remove_turn(s.school, s.turn2); },
       [](const S& s, const NewIds&) { return SchoolEvent{domain::TurnRemoved{s.turn2}}; }},
      {"AddClassGroupBlankName",
       [](const Svc& svc, const S& s) { return svc.add_class_group(s.school, " ", 20); },
       [](const S&, const NewIds& ids) {
         // A name consisting of one blank is accepted and recorded unchanged: it is neither
         // trimmed nor refused.
         return SchoolEvent{domain::ClassGroupAdded{ids[1], " ", 20}};
       }},
      {"RenameClassGroup",
       [](const Svc& svc, const S& s) {
         return svc.rename_class_group(s.school, s.class_group, "1a");
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::ClassGroupRenamed{s.class_group, "1a"}};
       }},
      {"SetClassGroupSize",
       [](const Svc& svc, const S& s) {
         return svc.set_class_group_size(s.school, s.class_group, 30);
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::ClassGroupSizeSet{s.class_group, 30}};
       }},
      {"SetClassGroupPreferredRoom",
       [](const Svc& svc, const S& s) {
         return svc.set_class_group_preferred_room(s.school, s.class_group, s.room);
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::ClassGroupPreferredRoomSet{s.class_group, s.room}};
       },
       [](const SchoolView& v, const S& s, const NewIds&) {
         // The preferred room is optional in the view, so this comparison fails both for a
         // different room and for none.
         EXPECT_EQ(by_id(v.class_groups, s.class_group)->preferred_room_id, s.room);
       }},
      {"RemoveClassGroup",
       [](const Svc& svc, const S& s) { return svc.remove_class_group(s.school, s.class_group2); },
       [](const S& s, const NewIds&) {
         // The event names just the class group. The further effects tested below have to follow
         // from applying it, or the replay would not match.
         return SchoolEvent{domain::ClassGroupRemoved{s.class_group2}};
       },
       [](const SchoolView& v, const S&, const NewIds&) {
         // One class group is left, so the sample must start with two.
         EXPECT_EQ(v.class_groups.size(), 1u);
         // The simultaneous group disappears along with the class group, without an event of its
         // own; the version still goes up by 1.
         EXPECT_TRUE(v.simultaneous_groups.empty());
       }},
      {"BlockClassGroupSlot",
       [](const Svc& svc, const S& s) {
         return svc.block_class_group_slot(s.school, s.class_group, s.slot);
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::ClassGroupSlotBlocked{s.class_group, s.slot}};
       },
       [](const SchoolView& v, const S&, const NewIds&) {
         // Expects a single block in the whole school after the call, so the sample may not
         // contain blocks for other pairs.
         EXPECT_EQ(v.class_group_slot_blocks.size(), 1u);
       }},
      {"UnblockClassGroupSlot",
       [](const Svc& svc, const S& s) {
         return svc.unblock_class_group_slot(s.school, s.class_group, s.slot);
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::ClassGroupSlotUnblocked{s.class_group, s.slot}};
       }},
      {"SetClassGroupSlotBlocksEmpty",
       [](const Svc& svc, const S& s) {
         return svc.set_class_group_slot_blocks(s.school, s.class_group, {}, true);
       },
       [](const S& s, const NewIds&) {
         // The empty list and the flag are both recorded as passed. A request without slots is
         // still an event of its own.
         return SchoolEvent{domain::ClassGroupSlotBlocksSet{s.class_group, {}, true}};
       }},
      {"ClearClassAssignments",
       [](const Svc& svc, const S& s) { return svc.clear_class_assignments(s.school); },
       [](const S&, const NewIds&) { return SchoolEvent{domain::ClassAssignmentsCleared{}}; },
       [](const SchoolView& v, const S& s, const NewIds&) {
         // Tests the optional itself, so it passes when there is no teacher. The clearing event
         // carries no data; which assignments it affects follows from the school it is applied to.
         EXPECT_FALSE(
             by_id(v.class_groups, s.class_group)->weekly_subject_requirements[0].teacher_id);
       }},
      {"CopyClassGroupAssignments",
       [](const Svc& svc, const S& s) {
         return svc.copy_class_group_assignments(s.school, s.class_group, {s.class_group2});
       },
       [](const S& s, const NewIds&) {
         // Records the source and the list of targets but not the assignments copied. The replay
         // therefore depends on the source having the same assignments at that version, which
         // holds when events are applied in order.
         return SchoolEvent{domain::ClassGroupAssignmentsCopied{s.class_group, {s.class_group2}}};
       }},
      {"AssignWeeklySubjectRequirement",
       [](const Svc& svc, const S& s) {
         return svc.assign_weekly_subject_requirement(s.school, s.class_group, s.subject2, 1);
       },
       [](const S& s, const NewIds&) {
         // The numbers and ids go into the event in the order of the call: class group, subject,
         // weekly amount.
         return SchoolEvent{domain::WeeklySubjectRequirementAssigned{s.class_group, s.subject2, 1}};
       }},
      {"RemoveWeeklySubjectRequirement",
       [](const Svc& svc, const S& s) {
         return svc.remove_weekly_subject_requirement(s.school, s.class_group, s.subject);
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::WeeklySubjectRequirementRemoved{s.class_group, s.subject}};
       }},
      {"SetSubjectRequirementBlockPattern",
       [](const Svc& svc, const S& s) {
         return svc.set_subject_requirement_block_pattern(s.school, s.class_group2, s.subject,
                                                          domain::BlockPattern::fixed_blocks({2}));
       },
       [](const S& s, const NewIds&) {
         // The pattern is built a second time here, so the comparison depends on patterns being
         // equal by value.
         return SchoolEvent{domain::SubjectRequirementBlockPatternSet{
             s.class_group2, s.subject, domain::BlockPattern::fixed_blocks({2})}};
       }},
      {"RemoveTeacherFromClassGroup",
       [](const Svc& svc, const S& s) {
         return svc.remove_teacher_from_class_group(s.school, s.class_group, s.teacher);
       },
       [](const S& s, const NewIds&) {
         // This removal is by teacher, so the event names no subject, in contrast to the next row.
         return SchoolEvent{domain::TeacherRemovedFromClassGroup{s.class_group, s.teacher}};
       }},
      {"RemoveTeacherFromClassGroupSubject",
       [](const Svc& svc, const S& s) {
         return svc.remove_teacher_from_class_group_subject(s.school, s.class_group, s.subject);
       },
       [](const S& s, const NewIds&) {
         // Here the subject selects the requirement and the event does not say which teacher was
         // taken off it.
         return SchoolEvent{domain::TeacherRemovedFromClassGroupSubject{s.class_group, s.subject}};
       }},
      {"AssignCoTeacherToClassGroup",
       [](const Svc& svc, const S& s) {
         return svc.assign_co_teacher_to_class_group(s.school, s.class_group, s.subject,
                                                     s.teacher2);
       },
       [](const S& s, const NewIds&) {
         // Main teacher and co-teacher assignments have different event types, although both name
         // a class group, a subject and a teacher.
         return SchoolEvent{
             domain::CoTeacherAssignedToClassGroup{s.class_group, s.subject, s.teacher2}};
       }},
      {"RemoveCoTeacherFromClassGroup",
       [](const Svc& svc, const S& s) {
         return svc.remove_co_teacher_from_class_group(s.school, s.class_group, s.subject);
       },
       [](const S& s, const NewIds&) {
         // The co-teacher is not named, as class group and subject are enough to find the entry to
         // clear.
         return SchoolEvent{domain::CoTeacherRemovedFromClassGroup{s.class_group, s.subject}};
       }},
      {"AddTimeSlotReadsShortTimes",
       [](const Svc& svc, const S& s) {
         // Both times are in unusual form: a one-digit hour, and a third part whose value of 99
         // would be out of range for seconds.
         return svc.add_time_slot(s.school, DayOfWeek::Friday, "8:05", "08:30:99", 1,
                                  domain::SlotKind::Break);
       },
       [](const S&, const NewIds& ids) {
         // The start is read as 8:05. The end is expected as 8:30, so the third part neither makes
         // the call fail nor reaches the event.
         return SchoolEvent{domain::TimeSlotAdded{ids[1], DayOfWeek::Friday, hm(8, 5), hm(8, 30), 1,
                                                  domain::SlotKind::Break}};
       },
       [](const SchoolView& v, const S&, const NewIds& ids) {
         const TimeSlotView* slot = by_id(v.bell_schedule, ids[1]);
         ASSERT_NE(slot, nullptr);
         // Shows the padded form: the "8:05" that was sent comes back as "08:05", because the view
         // formats the stored time and does not keep the text.
         EXPECT_EQ(slot->start_time, "08:05");
         EXPECT_EQ(slot->end_time, "08:30");
       }},
      {"AddTimeSlotToDaysSkipsOverlap",
       [](const Svc& svc, const S& s) {
         // Names Tuesday twice and adds Monday, whose existing slots include one starting at
         // 09:00, as the copying row below shows. A slot from 08:30 to 09:10 runs into that one.
         return svc.add_time_slot_to_days(
             s.school, {DayOfWeek::Tuesday, DayOfWeek::Monday, DayOfWeek::Tuesday}, "08:30",
             "09:10", 0, domain::SlotKind::Class);
       },
       [](const S&, const NewIds& ids) {
         // The three days are recorded as sent, but there is just one new id. Monday is left out
         // because of the overlap, and the second Tuesday would overlap the slot made for the
         // first. The view then has 3 slots, the sample's 2 and the new one.
         return SchoolEvent{domain::TimeSlotsAddedToDays{
             {DayOfWeek::Tuesday, DayOfWeek::Monday, DayOfWeek::Tuesday},
             hm(8, 30),
             hm(9, 10),
             0,
             domain::SlotKind::Class,
             {ids[1]}}};
       },
       [](const SchoolView& v, const S&, const NewIds&) { EXPECT_EQ(v.bell_schedule.size(), 3u); }},
      {"CopyDayTimeSlots",
       [](const Svc& svc, const S& s) {
         // The source day is among the targets on purpose, to show what copying a day onto itself
         // does.
         return svc.copy_day_time_slots(s.school, DayOfWeek::Monday,
                                        {DayOfWeek::Monday, DayOfWeek::Wednesday});
       },
       [](const S&, const NewIds& ids) {
         // Both target days are recorded, but just two ids are drawn. They belong to Wednesday,
         // which gets copies of Monday's two slots; Monday itself gains nothing.
         return SchoolEvent{domain::DayTimeSlotsCopied{
             DayOfWeek::Monday, {DayOfWeek::Monday, DayOfWeek::Wednesday}, {ids[1], ids[2]}}};
       },
       [](const SchoolView& v, const S&, const NewIds& ids) {
         ASSERT_NE(by_id(v.bell_schedule, ids[2]), nullptr);
         // The second id belongs to the copy of the 09:00 slot, so ids must be handed out in the
         // order in which the source slots are taken.
         EXPECT_EQ(by_id(v.bell_schedule, ids[2])->start_time, "09:00");
       }},
      {"RemoveTimeSlot",
       [](const Svc& svc, const S& s) { return svc.remove_time_slot(s.school, s.slot2); },
       [](const S& s, const NewIds&) { return SchoolEvent{domain::TimeSlotRemoved{s.slot2}}; }},
      {"SetTimeSlotTurn",
       [](const Svc& svc, const S& s) { return svc.set_time_slot_turn(s.school, s.slot, s.turn); },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::TimeSlotTurnSet{s.slot, s.turn}};
       },
       [](const SchoolView& v, const S& s, const NewIds&) {
         // Looks the slot up by id and not by index, since the list is in id order and says
         // nothing about day or time.
         EXPECT_EQ(by_id(v.bell_schedule, s.slot)->turn_id, s.turn);
       }},
      {"SetTimeSlotsTurnNone",
       [](const Svc& svc, const S& s) {
         return svc.set_time_slots_turn(s.school, {s.slot, s.slot2}, std::nullopt);
       },
       [](const S& s, const NewIds&) {
         // An absent turn is a real value here, meaning that the listed slots belong to no turn,
         // and it is recorded as such for both of them.
         return SchoolEvent{domain::TimeSlotsTurnSet{{s.slot, s.slot2}, std::nullopt}};
       }},
      {"SetTimeSlotOnCallTeachersRequired",
       [](const Svc& svc, const S& s) {
         return svc.set_time_slot_on_call_teachers_required(s.school, s.slot, 2);
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::TimeSlotOnCallTeachersRequiredSet{s.slot, 2}};
       }},
      {"AddElectiveBlockKeepsReceivedList",
       [](const Svc& svc, const S& s) {
         // The second class group is passed twice and ahead of the first, so that order and
         // duplicates can both be seen in what follows.
         return svc.add_elective_block(s.school, "Extra", {{s.subject, std::nullopt, std::nullopt}},
                                       {s.class_group2, s.class_group, s.class_group2}, 1);
       },
       [](const S& s, const NewIds& ids) {
         // The event repeats the list just as it was received, three entries long. The assignment
         // has neither teacher nor co-teacher.
         return SchoolEvent{
             domain::ElectiveBlockAdded{ids[1],
                                        "Extra",
                                        {{s.subject, std::nullopt, std::nullopt}},
                                        {s.class_group2, s.class_group, s.class_group2},
                                        1}};
       },
       [](const SchoolView& v, const S& s, const NewIds& ids) {
         // The view shows each participant once and in id order, because the block keeps them in a
         // set. This holds as long as the first class group's id sorts before the second's. The
         // extra parentheses keep the macro from splitting its arguments at the comma inside the
         // braces.
         EXPECT_EQ(by_id(v.electives, ids[1])->participating_class_group_ids,
                   (std::vector<EntityId>{s.class_group, s.class_group2}));
       }},
      {"RenameElectiveBlock",
       [](const Svc& svc, const S& s) {
         return svc.rename_elective_block(s.school, s.block, "Opt");
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::ElectiveBlockRenamed{s.block, "Opt"}};
       }},
      {"SetElectiveBlockSubjects",
       [](const Svc& svc, const S& s) {
         return svc.set_elective_block_subjects(s.school, s.block,
                                                {{s.subject2, std::nullopt, std::nullopt}});
       },
       [](const S& s, const NewIds&) {
         // The outer braces are the list and the inner ones its single assignment, with teacher
         // and co-teacher left absent. The request names the complete list of subjects.
         return SchoolEvent{
             domain::ElectiveBlockSubjectsSet{s.block, {{s.subject2, std::nullopt, std::nullopt}}}};
       }},
      {"SetElectiveBlockParticipants",
       [](const Svc& svc, const S& s) {
         return svc.set_elective_block_participants(s.school, s.block,
                                                    {s.class_group, s.class_group});
       },
       [](const S& s, const NewIds&) {
         // The repeated class group stays in the event, just as when a block is added.
         return SchoolEvent{
             domain::ElectiveBlockParticipantsSet{s.block, {s.class_group, s.class_group}}};
       }},
      {"SetElectiveBlockWeeklySlots",
       [](const Svc& svc, const S& s) {
         return svc.set_elective_block_weekly_slots(s.school, s.block, 2);
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::ElectiveBlockWeeklySlotsSet{s.block, 2}};
       }},
      {"SetElectiveBlockBlockPattern",
       [](const Svc& svc, const S& s) {
         return svc.set_elective_block_block_pattern(s.school, s.block,
                                                     domain::BlockPattern::fixed_blocks({1}));
       },
       [](const S& s, const NewIds&) {
         // As with subject requirements, an equal pattern is built anew and compared by value.
         return SchoolEvent{domain::ElectiveBlockBlockPatternSet{
             s.block, domain::BlockPattern::fixed_blocks({1})}};
       }},
      {"SetElectiveBlockSubjectTeacherCleared",
       [](const Svc& svc, const S& s) {
         // Passing no teacher is how an assignment is cleared; the same operation serves for
         // setting and clearing.
         return svc.set_elective_block_subject_teacher(s.school, s.block, s.subject2, std::nullopt);
       },
       [](const S& s, const NewIds&) {
         // The absent teacher is recorded explicitly, so the replay clears the assignment with the
         // event that would otherwise set it.
         return SchoolEvent{
             domain::ElectiveBlockSubjectTeacherSet{s.block, s.subject2, std::nullopt}};
       },
       [](const SchoolView& v, const S& s, const NewIds&) {
         // Index 0 relies on the second subject being the first one in the sample's elective
         // block, since assignments keep the block's own order.
         EXPECT_FALSE(by_id(v.electives, s.block)->subject_assignments[0].teacher_id);
       }},
      {"AssignCoTeacherToElectiveSubject",
       [](const Svc& svc, const S& s) {
         return svc.assign_co_teacher_to_elective_subject(s.school, s.block, s.subject2, s.teacher);
       },
       [](const S& s, const NewIds&) {
         // The assignment is found by block and subject, the same pair that the removal in the
         // next row uses.
         return SchoolEvent{
             domain::ElectiveSubjectCoTeacherAssigned{s.block, s.subject2, s.teacher}};
       }},
      {"RemoveCoTeacherFromElectiveSubject",
       [](const Svc& svc, const S& s) {
         return svc.remove_co_teacher_from_elective_subject(s.school, s.block, s.subject2);
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::ElectiveSubjectCoTeacherRemoved{s.block, s.subject2}};
       }},
      {"RemoveElectiveBlock",
       [](const Svc& svc, const S& s) { return svc.remove_elective_block(s.school, s.block); },
       [](const S& s, const NewIds&) { return SchoolEvent{domain::ElectiveBlockRemoved{s.block}}; },
       [](const SchoolView& v, const S&, const NewIds&) {
         // The sample must hold just one elective block for this list to end up empty.
         EXPECT_TRUE(v.electives.empty());
         // Removing the block also removes the follows group of the sample. As with class groups,
         // this is part of applying the one event and not a second one.
         EXPECT_TRUE(v.follows_groups.empty());
       }},
      {"RenameSimultaneousGroup",
       [](const Svc& svc, const S& s) {
         return svc.rename_simultaneous_group(s.school, s.simultaneous, "Same");
       },
       [](const S& s, const NewIds&) {
         // The new name replaces the old one; the group's members do not appear in the event.
         return SchoolEvent{domain::SimultaneousGroupRenamed{s.simultaneous, "Same"}};
       }},
      {"SetSimultaneousGroupMembers",
       [](const Svc& svc, const S& s) {
         return svc.set_simultaneous_group_members(
             s.school, s.simultaneous,
             {GroupMember::requirement(s.class_group2, s.subject),
              GroupMember::requirement(s.class_group, s.subject)});
       },
       [](const S& s, const NewIds&) {
         // The members are listed in the order sent, with the second class group first. That order
         // matters, since the view shows members in the group's own order.
         return SchoolEvent{domain::SimultaneousGroupMembersSet{
             s.simultaneous,
             {GroupMember::requirement(s.class_group2, s.subject),
              GroupMember::requirement(s.class_group, s.subject)}}};
       }},
      {"SetSimultaneousGroupPattern",
       [](const Svc& svc, const S& s) {
         return svc.set_simultaneous_group_pattern(s.school, s.simultaneous,
                                                   domain::BlockPattern::fixed_blocks({2}));
       },
       [](const S& s, const NewIds&) {
         // The pattern set on a simultaneous group has no field in the group's view, so this row
         // rests on the event comparison; the view comparisons could not reveal a lost pattern.
         return SchoolEvent{domain::SimultaneousGroupPatternSet{
             s.simultaneous, domain::BlockPattern::fixed_blocks({2})}};
       }},
      {"RemoveSimultaneousGroup",
       [](const Svc& svc, const S& s) {
         return svc.remove_simultaneous_group(s.school, s.simultaneous);
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::SimultaneousGroupRemoved{s.simultaneous}};
       }},
      {"RenameFollowsGroup",
       [](const Svc& svc, const S& s) {
         return svc.rename_follows_group(s.school, s.follows, " After ");
       },
       [](const S& s, const NewIds&) {
         // Blanks around the name are kept, so the name recorded is " After " and not a trimmed
         // form.
         return SchoolEvent{domain::FollowsGroupRenamed{s.follows, " After "}};
       }},
      {"SetFollowsGroupMembers",
       [](const Svc& svc, const S& s) {
         // The two sides are of different kinds, a whole elective block first and one class
         // group's requirement after it. Swapping the arguments would reverse the relation.
         return svc.set_follows_group_members(s.school, s.follows,
                                              GroupMember::elective_block(s.block),
                                              GroupMember::requirement(s.class_group2, s.subject));
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{
             domain::FollowsGroupMembersSet{s.follows, GroupMember::elective_block(s.block),
                                            GroupMember::requirement(s.class_group2, s.subject)}};
       }},
      {"SetFollowsGroupAllowBreak",
       [](const Svc& svc, const S& s) {
         return svc.set_follows_group_allow_break(s.school, s.follows, true);
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::FollowsGroupAllowBreakSet{s.follows, true}};
       },
       [](const SchoolView& v, const S&, const NewIds&) {
         // Takes the first follows group without looking it up, which relies on the sample's group
         // being the one at index 0.
         EXPECT_TRUE(v.follows_groups[0].allow_break);
       }},
      {"RemoveFollowsGroup",
       [](const Svc& svc, const S& s) { return svc.remove_follows_group(s.school, s.follows); },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::FollowsGroupRemoved{s.follows}};
       }},
      {"CreateComplementaryActivity",
       [](const Svc& svc, const S& s) {
         // Sends all_teachers together with a list of teachers, two statements about the
         // participants that compete with each other. Code and colour are again in a form that has
         // to be normalised.
         return svc.create_complementary_activity(s.school, {.name = "Chess",
                                                             .code = " ab ",
                                                             .color = "#00FF00",
                                                             .weekly_hours = 2,
                                                             .all_teachers = true,
                                                             .teacher_ids = {s.teacher},
                                                             .together = true,
                                                             .counts_as_teaching_load = true});
       },
       [](const S& s, const NewIds& ids) {
         // The flag and the teacher list are both recorded as sent, although just one of them can
         // count. The code is trimmed to "ab", and 00FF00 is parsed into 0, 255 and 0.
         return SchoolEvent{
             domain::ComplementaryActivityCreated{.activity_id = ids[1],
                                                  .name = "Chess",
                                                  .code = "ab",
                                                  .color = domain::SubjectColor{0, 255, 0},
                                                  .weekly_hours = 2,
                                                  .all_teachers = true,
                                                  .teacher_ids = {s.teacher},
                                                  .together = true,
                                                  .counts_as_teaching_load = true}};
       },
       [](const SchoolView& v, const S&, const NewIds& ids) {
         const ComplementaryActivityView* activity = by_id(v.complementary_activities, ids[1]);
         ASSERT_NE(activity, nullptr);
         // As with subjects, the event has the code in lower case and the view shows it in upper
         // case.
         EXPECT_EQ(activity->code, "AB");
         EXPECT_EQ(activity->color, "#00ff00");
         // The flag wins over the list: the activity is for all teachers, and the one teacher
         // named does not restrict it.
         EXPECT_TRUE(activity->participants.is_all());
         // The boolean of the request is turned into a scheduling value when the event is applied.
         EXPECT_EQ(activity->scheduling, domain::ComplementaryScheduling::Together);
       }},
      {"RenameComplementaryActivity",
       [](const Svc& svc, const S& s) {
         return svc.rename_complementary_activity(s.school, s.activity, "Library");
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::ComplementaryActivityRenamed{s.activity, "Library"}};
       }},
      {"SetComplementaryActivityCode",
       [](const Svc& svc, const S& s) {
         return svc.set_complementary_activity_code(s.school, s.activity, "lib");
       },
       [](const S& s, const NewIds&) {
         // The code is recorded in lower case, as it was sent. A replay must therefore do the same
         // conversion as the first application.
         return SchoolEvent{domain::ComplementaryActivityCodeChanged{s.activity, "lib"}};
       }},
      {"SetComplementaryActivityColor",
       [](const Svc& svc, const S& s) {
         return svc.set_complementary_activity_color(s.school, s.activity, "#0000ff");
       },
       [](const S& s, const NewIds&) {
         // Lower-case hex digits are accepted as well: 0000ff gives 0, 0 and 255.
         return SchoolEvent{domain::ComplementaryActivityColorChanged{s.activity, {0, 0, 255}}};
       }},
      {"SetComplementaryActivityWeeklyHours",
       [](const Svc& svc, const S& s) {
         return svc.set_complementary_activity_weekly_hours(s.school, s.activity, 3);
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::ComplementaryActivityWeeklyHoursSet{s.activity, 3}};
       }},
      {"SetComplementaryActivityParticipants",
       [](const Svc& svc, const S& s) {
         return svc.set_complementary_activity_participants(s.school, s.activity, false,
                                                            {s.teacher2, s.teacher});
       },
       [](const S& s, const NewIds&) {
         // With the flag off the list counts, and it is recorded in the order sent, second teacher
         // first.
         return SchoolEvent{domain::ComplementaryActivityParticipantsSet{
             s.activity, false, {s.teacher2, s.teacher}}};
       },
       [](const SchoolView& v, const S& s, const NewIds&) {
         // The order sent survives into the view here, unlike the participants of an elective
         // block, which come out in id order. The result of as_specific is dereferenced at once,
         // so the activity must hold a list of named teachers by now.
         EXPECT_EQ(v.complementary_activities[0].participants.as_specific()->teacher_ids,
                   (std::vector<EntityId>{s.teacher2, s.teacher}));
       }},
      {"SetComplementaryActivityScheduling",
       [](const Svc& svc, const S& s) {
         return svc.set_complementary_activity_scheduling(s.school, s.activity, true);
       },
       [](const S& s, const NewIds&) {
         // The service takes a boolean, but this event already stores the scheduling value,
         // whereas the creating event keeps the boolean.
         return SchoolEvent{domain::ComplementaryActivitySchedulingSet{
             s.activity, domain::ComplementaryScheduling::Together}};
       }},
      {"SetComplementaryActivityCountsAsTeachingLoad",
       [](const Svc& svc, const S& s) {
         return svc.set_complementary_activity_counts_as_teaching_load(s.school, s.activity, true);
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::ComplementaryActivityCountsAsTeachingLoadSet{s.activity, true}};
       }},
      {"RemoveComplementaryActivity",
       [](const Svc& svc, const S& s) {
         return svc.remove_complementary_activity(s.school, s.activity);
       },
       [](const S& s, const NewIds&) {
         return SchoolEvent{domain::ComplementaryActivityRemoved{s.activity}};
       }},
      {"PinRosterSlot",
       [](const Svc& svc, const S& s) {
         return svc.pin_roster_slot(s.school, RosterPin::session(s.class_group, s.subject, s.slot));
       },
       [](const S& s, const NewIds&) {
         // The expected pin is made by the same factory from the same three ids, so equality of
         // pins is by content. The check after it expects one pin in total.
         return SchoolEvent{
             domain::RosterSlotPinned{RosterPin::session(s.class_group, s.subject, s.slot)}};
       },
       [](const SchoolView& v, const S&, const NewIds&) { EXPECT_EQ(v.roster_pins.size(), 1u); }},
      {"PinRosterSlotsTwiceTheSame",
       [](const Svc& svc, const S& s) {
         const RosterPin pin = RosterPin::session(s.class_group, s.subject, s.slot);
         // Sends one pin twice in a single request to show that repetition is not refused.
         return svc.pin_roster_slots(s.school, {pin, pin});
       },
       [](const S& s, const NewIds&) {
         const RosterPin pin = RosterPin::session(s.class_group, s.subject, s.slot);
         // Both copies are in the event. What the school's pin set does with the second is a
         // matter for applying it, so the recorded list must not be shortened beforehand.
         return SchoolEvent{domain::RosterSlotsPinned{{pin, pin}}};
       }},
      {"UnpinRosterSlotAbsent",
       [](const Svc& svc, const S& s) {
         // The row's name says that this pin is absent. The call must nevertheless succeed and not
         // report an error.
         return svc.unpin_roster_slot(s.school, RosterPin::elective_block_slot(s.block, s.slot));
       },
       [](const S& s, const NewIds&) {
         // The unpinning is recorded even when it changes nothing, so the version rises by 1 here
         // too.
         return SchoolEvent{
             domain::RosterSlotUnpinned{RosterPin::elective_block_slot(s.block, s.slot)}};
       }},
      {"UnpinRosterSlots",
       [](const Svc& svc, const S& s) {
         return svc.unpin_roster_slots(s.school,
                                       {RosterPin::elective_block_slot(s.block, s.slot2)});
       },
       [](const S& s, const NewIds&) {
         // The outer braces make a list of one pin; the plural form has its own event type even
         // for a single entry.
         return SchoolEvent{
             domain::RosterSlotsUnpinned{{RosterPin::elective_block_slot(s.block, s.slot2)}}};
       }},
      {"ClearRosterPins",
       [](const Svc& svc, const S& s) { return svc.clear_roster_pins(s.school); },
       [](const S&, const NewIds&) { return SchoolEvent{domain::RosterPinsCleared{}}; }},
      {"SetRosteringObjectivesRecordsAsSent",
       [](const Svc& svc, const S& s) {
         // Starts from default objectives and changes three values to ones that the school does
         // not keep as they are: 12, 0 and 9.
         domain::RosteringObjectives objectives;
         objectives.min_daily_teaching_slots.minimum = 12;
         objectives.max_weekly_in_school_slots.maximum = 0;
         objectives.solver_balance.duties = 9;
         return svc.set_rostering_objectives(s.school, objectives);
       },
       [](const S&, const NewIds&) {
         // Builds the same objectives again with the values untouched, because the event must hold
         // what was sent and not the adjusted numbers.
         domain::RosteringObjectives objectives;
         objectives.min_daily_teaching_slots.minimum = 12;
         objectives.max_weekly_in_school_slots.maximum = 0;
         objectives.solver_balance.duties = 9;
         return SchoolEvent{domain::RosteringObjectivesSet{objectives}};
       },
       [](const SchoolView& v, const S&, const NewIds&) {
         // The view shows the adjusted values: 12 becomes 8, 0 becomes 1 and 9 becomes 4. The
         // adjustment comes with applying the event, so replaying the raw numbers leads to the
         // same school.
         EXPECT_EQ(v.rostering_objectives.min_daily_teaching_slots.minimum, 8);
         EXPECT_EQ(v.rostering_objectives.max_weekly_in_school_slots.maximum, 1);
         EXPECT_EQ(v.rostering_objectives.solver_balance.duties, 4);
       }},
  };
  return cases;
}

// WithParamInterface adds just the parameter access, so the service fixture can stay the base that
// makes this a test. GoogleTest creates a new fixture object for each row.
class ChangeOperationTest : public testing::ServiceTest,
                            public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeOperationTest, RecordsItsEventAtTheNextVersionAndAnswersTheView) {
  const ChangeCase& change = GetParam();
  // The sample is built through the service itself, so it stores events and draws ids as well.
  // Version and id count must be taken after this line.
  const SampleSchool sample = testing::build_sample_school(service());
  const domain::SchoolVersion before = version_of(sample.school);
  // Copies the counter at this moment. The fixture's counter moves on during the call, while these
  // expected ids keep their starting point.
  const NewIds ids{ids_drawn_};

  ServiceResult<SchoolView> view = change.run(service(), sample);
  // Stops the test on a failed call, since the view is dereferenced further down, and prints the
  // service's error text with the failure.
  ASSERT_TRUE(view.has_value()) << view.error().text();

  // A rise of exactly 1 means that the operation stored one event, however many things it changed.
  EXPECT_EQ(version_of(sample.school), before + 1);
  const persistence::EventEnvelope stored = last_event(sample.school);
  EXPECT_EQ(stored.version, before + 1);
  EXPECT_EQ(stored.actor, "local");
  EXPECT_EQ(stored.at, testing::fixed_time());
  // This is where texts kept, trimmed or parsed are told apart, by comparing the whole stored
  // event with the row's own.
  EXPECT_EQ(stored.event, change.event(sample, ids));
  // Reads the counter after the call, so it expects the event's id to be the last one drawn. If 40
  // ids were drawn before and the operation creates one entity, the entity is number 41 and the
  // event number 42.
  EXPECT_EQ(stored.event_id, testing::numbered_id(ids_drawn_));
  // The view answered is the stored school's, and the event replays to it.
  EXPECT_EQ(*view, *service().get_school(sample.school));
  // Loads the school as it was just before the operation, so that the stored event is the single
  // difference to the state after it.
  domain::School replayed = schools().load_at(sample.school, before)->school;
  // Applies the event read back from the store and not the expected one, so whatever storing might
  // lose would show up in the comparison.
  replayed.apply(stored.event);
  EXPECT_EQ(SchoolView::from_school(replayed), *view);
  // Testing the function first lets rows omit it. It comes last, so an ASSERT that leaves the
  // check early skips none of the common comparisons.
  if (change.check) change.check(*view, sample, ids);
}

// Registers one test per row, so a new operation needs just a new row. The generator uses the
// row's name in place of a running number, which keeps a test's name the same when rows are
// inserted before it.
INSTANTIATE_TEST_SUITE_P(Operations, ChangeOperationTest, ::testing::ValuesIn(change_cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tessaryn::application
