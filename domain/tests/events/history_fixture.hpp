/*
 * Provides one school history in two forms, as recorded events and as the change method calls that
 * lead to the same state. Tests walk the steps in order and either apply the event, run the change
 * or do both and compare. Each step acts on the school the earlier ones left, so the order matters
 * and a step cannot be run alone. Both forms use the same fixed ids, without which the resulting
 * schools could not be equal. In places the two forms differ in order or repeats, which the school
 * has to even out.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "domain/src/events/school_event.hpp"
#include "domain/src/school/school.hpp"
#include "domain/tests/school/school_builders.hpp"

namespace tessaryn::domain {

// One step of a school's history: the recorded event and the change methods that made it.
struct HistoryStep {
  // Must lead to the same school as the change below when both start from the same state.
  SchoolEvent event;
  // Alters the school it is given and reports the outcome. A step of several calls returns at the
  // first failure and keeps what was done before it.
  std::function<DomainResult(SchoolUnderTest&)> change;
};

// The result is dereferenced without a check, so pass only an hour and minute that from_hms
// accepts.
inline TimeOfDay hm(std::uint32_t hour, std::uint32_t minute) {
  return *TimeOfDay::from_hms(hour, minute);
}

// Ids of the history below.
namespace history_ids {
// The first argument sets one family of ids apart from the next, and the second numbers the ids
// within it. Time slots use three families, so kMondayNine, week_slot(1) and copied_slot(1) stay
// distinct although each is number 1. A test that needs an unknown id takes a number unused here,
// such as 9.
inline const EntityId kSchool = test_id(0x01, 1);
inline const EntityId kDepartment = test_id(0x70, 1);
inline const EntityId kMorning = test_id(0x71, 1);
inline const EntityId kEvening = test_id(0x71, 2);
inline const EntityId kRoom = test_id(0x72, 1);
inline const EntityId kLab = test_id(0x72, 2);
inline const EntityId kLibrary = test_id(0x73, 1);
inline const EntityId kMeetings = test_id(0x73, 2);
inline const EntityId kMondayNine = test_id(0x42, 1);
inline const EntityId kMondayBreak = test_id(0x42, 2);
// Counts from 0, for Monday, up to 4, for Friday, unlike the other ids here, which start at 1.
inline EntityId week_slot(std::uint16_t day) { return test_id(0x43, day); }
inline EntityId copied_slot(std::uint16_t n) { return test_id(0x44, n); }
}  // namespace history_ids

// A school built step by step through every family of change methods, with the events the
// command services record for those steps.
inline std::vector<HistoryStep> school_history() {
  using namespace history_ids;
  using enum DayOfWeek;
  // The lambdas that use these lists or the objectives capture them by copy, because they run
  // after this function has returned and a reference would dangle.
  const std::vector<EntityId> week = {week_slot(0), week_slot(1), week_slot(2), week_slot(3),
                                      week_slot(4)};
  const std::vector<EntityId> copies = {copied_slot(1), copied_slot(2), copied_slot(3)};
  RosteringObjectives objectives;
  // The school does not keep 20: the replay test reads back a minimum of 8. The change method and
  // the event must therefore both bring the value down to the same limit.
  objectives.min_daily_teaching_slots = {true, 20};
  objectives.solver_balance.duties = 9;
  // A step may name only what an earlier one has added. The department comes before the subject
  // that belongs to it, turns and slots before the settings that use them, and weekly requirements
  // before the groups that link them.
  return {
      {{DepartmentAdded{kDepartment, "Sciences"}},
       [](SchoolUnderTest& s) { return s.add_department(kDepartment, "Sciences"); }},
      {{SubjectCreated{subject_id(1), "Maths", "mat", SubjectColor{1, 2, 3}, kDepartment}},
       [](SchoolUnderTest& s) -> DomainResult {
         // One SubjectCreated event stands for these four calls. The code is set apart from the
         // name because adding a subject takes only an id and a name.
         if (auto r = s.add_subject(subject_id(1), "Maths"); !r) return r;
         if (auto r = s.set_subject_code(subject_id(1), "mat"); !r) return r;
         if (auto r = s.set_subject_color(subject_id(1), {1, 2, 3}); !r) return r;
         return s.set_subject_department(subject_id(1), kDepartment);
       }},
      {{SubjectAdded{subject_id(2), "Art"}},
       [](SchoolUnderTest& s) { return s.add_subject(subject_id(2), "Art"); }},
      {{SubjectAdded{subject_id(3), "Music"}},
       [](SchoolUnderTest& s) { return s.add_subject(subject_id(3), "Music"); }},
      {{SubjectColorChanged{subject_id(3), SubjectColor{9, 9, 9}}},
       [](SchoolUnderTest& s) {
         return s.set_subject_color(subject_id(3), {9, 9, 9});
       }},
      {{TeacherAdded{teacher_id(1), " 111 ", "Ana"}},
       [](SchoolUnderTest& s) { return s.add_teacher(teacher_id(1), " 111 ", "Ana"); }},
      {{TeacherAdded{teacher_id(2), "222", "Luis"}},
       [](SchoolUnderTest& s) { return s.add_teacher(teacher_id(2), "222", "Luis"); }},
      {{TeacherAdded{teacher_id(3), "333", "Eva"}},
       [](SchoolUnderTest& s) { return s.add_teacher(teacher_id(3), "333", "Eva"); }},
      {{TeacherDepartmentSet{teacher_id(1), kDepartment}},
       [](SchoolUnderTest& s) { return s.set_teacher_department(teacher_id(1), kDepartment); }},
      {{TurnAdded{kMorning, "Morning"}},
       [](SchoolUnderTest& s) { return s.add_turn(kMorning, "Morning"); }},
      {{TurnAdded{kEvening, "Evening"}},
       [](SchoolUnderTest& s) { return s.add_turn(kEvening, "Evening"); }},
      {{TurnsReordered{{kEvening, kMorning}}},
       [](SchoolUnderTest& s) {
         // A new order has to name the turns the school has, here both. A shorter list or an
         // unknown id is refused.
         return s.reorder_turns({kEvening, kMorning});
       }},
      {{TimeSlotsAddedToDays{{Monday, Tuesday, Wednesday, Thursday, Friday},
                             hm(8, 0),
                             hm(9, 0),
                             1,
                             SlotKind::Class,
                             week}},
       [=](SchoolUnderTest& s) {
         // Hands out the very ids the event recorded. Fresh ids would give slots that differ from
         // the replayed ones.
         return s.add_time_slot_to_days({Monday, Tuesday, Wednesday, Thursday, Friday}, hm(8, 0),
                                        hm(9, 0), 1, SlotKind::Class, ids_from_list(week));
       }},
      {{TimeSlotAdded{kMondayNine, Monday, hm(9, 0), hm(10, 0), 0, SlotKind::Class}},
       [](SchoolUnderTest& s) {
         // Starts at 9:00, just when the Monday slot from the step before ends. Times that only
         // touch do not overlap, so the slot is accepted, and so is the break that starts at
         // 10:00.
         return s.add_time_slot_to_schedule(kMondayNine, Monday, hm(9, 0), hm(10, 0), 0,
                                            SlotKind::Class);
       }},
      {{TimeSlotAdded{kMondayBreak, Monday, hm(10, 0), hm(10, 30), 0, SlotKind::Break}},
       [](SchoolUnderTest& s) {
         return s.add_time_slot_to_schedule(kMondayBreak, Monday, hm(10, 0), hm(10, 30), 0,
                                            SlotKind::Break);
       }},
      {{DayTimeSlotsCopied{Monday, {Monday, Tuesday}, copies}},
       [=](SchoolUnderTest& s) {
         // Monday is also among the targets, and Tuesday already has its slot from 8:00 to 9:00.
         // Of Monday's three slots only the two later ones are new on Tuesday, so the schedule
         // grows from 7 slots to 9.
         return s.copy_day_time_slots(Monday, {Monday, Tuesday}, ids_from_list(copies));
       }},
      {{TimeSlotsTurnSet{{week_slot(0), kMondayNine}, kMorning}},
       [](SchoolUnderTest& s) {
         return s.set_time_slots_turn({week_slot(0), kMondayNine}, kMorning);
       }},
      {{TimeSlotOnCallTeachersRequiredSet{kMondayNine, 2}},
       [](SchoolUnderTest& s) {
         return s.set_time_slot_on_call_teachers_required(kMondayNine, 2);
       }},
      {{TeacherTurnOnCallSet{teacher_id(1), kMorning, 2}},
       [](SchoolUnderTest& s) { return s.set_teacher_turn_on_call(teacher_id(1), kMorning, 2); }},
      {{TeacherSlotAvoidanceSet{teacher_id(2), week_slot(0), TeacherSlotAvoidanceLevel::Strong}},
       [](SchoolUnderTest& s) {
         return s.set_teacher_slot_avoidance(teacher_id(2), week_slot(0),
                                             TeacherSlotAvoidanceLevel::Strong);
       }},
      {{TeacherSlotAvoidancesSet{
           teacher_id(3), {week_slot(0), week_slot(3)}, TeacherSlotAvoidanceLevel::Soft}},
       [](SchoolUnderTest& s) {
         return s.set_teacher_slot_avoidances(teacher_id(3), {week_slot(0), week_slot(3)},
                                              TeacherSlotAvoidanceLevel::Soft);
       }},
      {{ClassGroupAdded{class_group_id(1), "1A", 25}},
       [](SchoolUnderTest& s) { return s.add_class_group(class_group_id(1), "1A", 25); }},
      {{ClassGroupAdded{class_group_id(2), "1B", 20}},
       [](SchoolUnderTest& s) { return s.add_class_group(class_group_id(2), "1B", 20); }},
      {{RoomAdded{kRoom, "Room", 30, {}}},
       [](SchoolUnderTest& s) { return s.add_room(kRoom, "Room", 30, {}); }},
      {{RoomAdded{kLab, "Lab", 20, {subject_id(3), subject_id(3)}}},
       [](SchoolUnderTest& s) {
         // Subject 3 is listed twice here and in the event. The repeat is no reason to refuse the
         // room, and both ways must treat it alike.
         return s.add_room(kLab, "Lab", 20, {subject_id(3), subject_id(3)});
       }},
      {{ClassGroupPreferredRoomSet{class_group_id(1), kRoom}},
       [](SchoolUnderTest& s) {
         return s.set_class_group_preferred_room(class_group_id(1), kRoom);
       }},
      {{WeeklySubjectRequirementAssigned{class_group_id(1), subject_id(1), 3}},
       [](SchoolUnderTest& s) {
         // Three weekly slots, the same number class group 2 gets for this subject below. The
         // simultaneous group joins the two requirements and from then on locks the count.
         return s.assign_weekly_subject_requirement(class_group_id(1), subject_id(1), 3);
       }},
      {{WeeklySubjectRequirementAssigned{class_group_id(1), subject_id(2), 2}},
       [](SchoolUnderTest& s) {
         return s.assign_weekly_subject_requirement(class_group_id(1), subject_id(2), 2);
       }},
      {{WeeklySubjectRequirementAssigned{class_group_id(2), subject_id(1), 3}},
       [](SchoolUnderTest& s) {
         return s.assign_weekly_subject_requirement(class_group_id(2), subject_id(1), 3);
       }},
      {{TeacherAssignedToClassGroup{class_group_id(1), subject_id(1), teacher_id(1)}},
       [](SchoolUnderTest& s) {
         return s.assign_teacher_to_class_group(class_group_id(1), subject_id(1), teacher_id(1));
       }},
      {{CoTeacherAssignedToClassGroup{class_group_id(1), subject_id(1), teacher_id(2)}},
       [](SchoolUnderTest& s) {
         return s.assign_co_teacher_to_class_group(class_group_id(1), subject_id(1), teacher_id(2));
       }},
      {{SubjectRequirementBlockPatternSet{class_group_id(1), subject_id(2),
                                          BlockPattern::fixed_blocks({2})}},
       [](SchoolUnderTest& s) {
         // One block of 2 covers exactly the two weekly slots assigned to this subject. A pattern
         // has to add up to the weekly count, so changing that count means changing the pattern as
         // well.
         return s.set_subject_requirement_block_pattern(class_group_id(1), subject_id(2),
                                                        BlockPattern::fixed_blocks({2}));
       }},
      {{ClassGroupSlotBlocked{class_group_id(2), week_slot(2)}},
       [](SchoolUnderTest& s) {
         // Blocks week_slot(2), while the elective block that includes this class group is later
         // pinned to week_slot(3), so the two steps stay clear of each other.
         return s.block_class_group_slot(class_group_id(2), week_slot(2));
       }},
      {{ElectiveBlockAdded{block_id(1),
                           "Band",
                           {{subject_id(3), teacher_id(3), std::nullopt}},
                           {class_group_id(2), class_group_id(1)},
                           1}},
       [](SchoolUnderTest& s) {
         // The class groups stand here as 1, 2 and in the event as 2, 1. The schools must still be
         // equal, so the listed order may not show in the stored block.
         return s.add_elective_block(block_id(1), "Band",
                                     {{subject_id(3), teacher_id(3), std::nullopt}},
                                     {class_group_id(1), class_group_id(2)}, 1);
       }},
      {{SimultaneousGroupAdded{
           group_id(1), "Together", {requirement_member(1, 1), requirement_member(2, 1)}}},
       [](SchoolUnderTest& s) {
         // Both requirements have three weekly slots. Once they are joined, assigning 2 to one of
         // them is refused.
         return s.add_simultaneous_group(group_id(1), "Together",
                                         {requirement_member(1, 1), requirement_member(2, 1)});
       }},
      {{FollowsGroupAdded{group_id(2), "Then", requirement_member(1, 1), requirement_member(1, 2),
                          true}},
       [](SchoolUnderTest& s) {
         // Both members belong to class group 1, with subjects 1 and 2. Members without a class
         // group in common are refused.
         return s.add_follows_group(group_id(2), "Then", requirement_member(1, 1),
                                    requirement_member(1, 2), true);
       }},
      {{RosterSlotsPinned{{RosterPin::elective_block_slot(block_id(1), week_slot(3))}}},
       [](SchoolUnderTest& s) {
         // The event is the kind that carries a list, here with a single pin, while the change
         // uses the method for one pin. Both must leave the same state.
         return s.pin_roster_slot(RosterPin::elective_block_slot(block_id(1), week_slot(3)));
       }},
      {{ComplementaryActivityCreated{kLibrary,
                                     "Library",
                                     "bib",
                                     std::nullopt,
                                     2,
                                     false,
                                     {teacher_id(1), teacher_id(2), teacher_id(1)},
                                     true,
                                     true}},
       [](SchoolUnderTest& s) -> DomainResult {
         // One ComplementaryActivityCreated event stands for this call and the five setters after
         // it. The activity has to exist first, since the setters find it by its id.
         s.add_complementary_activity(kLibrary, "Library");
         if (auto r = s.set_complementary_activity_code(kLibrary, "bib"); !r) return r;
         if (auto r = s.set_complementary_activity_weekly_hours(kLibrary, 2); !r) return r;
         // The event names teacher 1 twice and this call names each teacher once, so replay must
         // drop the repeat for the schools to match.
         if (auto r = s.set_complementary_activity_participants(
                 kLibrary, ComplementaryParticipants::specific({teacher_id(1), teacher_id(2)}));
             !r) {
           return r;
         }
         if (auto r = s.set_complementary_activity_scheduling(kLibrary,
                                                              ComplementaryScheduling::Together);
             !r) {
           return r;
         }
         return s.set_complementary_activity_counts_as_teaching_load(kLibrary, true);
       }},
      {{ComplementaryActivityAdded{kMeetings, "Meetings"}},
       [](SchoolUnderTest& s) {
         s.add_complementary_activity(kMeetings, "Meetings");
         // A default result counts as success, which lets this step go through the same check as
         // the others.
         return DomainResult{};
       }},
      {{RosteringObjectivesSet{objectives}},
       [=](SchoolUnderTest& s) {
         s.set_rostering_objectives(objectives);
         return DomainResult{};
       }},
      {{SchoolRenamed{"Renamed"}},
       [](SchoolUnderTest& s) {
         // The school's name has no change method: it is set when the school is made.
         s = s.copy_as(s.id(), "Renamed");
         return DomainResult{};
       }},
  };
}

}  // namespace tessaryn::domain
