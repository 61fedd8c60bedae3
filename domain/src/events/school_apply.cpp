#include <set>
#include <utility>

#include "domain/src/school/collection_views.hpp"
#include "domain/src/events/school_event.hpp"
#include "domain/src/school/school.hpp"

namespace tessaryn::domain {

// One overload per kind of event. A refusal by the change method is dropped: the event then
// has no effect. The three changes that may stop part-way run on a copy that replaces the
// school only on success, so a refused event never leaves half a change behind.
struct SchoolReplay {
  // A refusal of a replayed change is not an error of replay.
  static void drop_refusal(const DomainResult&) {}

  template <typename Change>
  static void all_or_nothing(School& school, Change change) {
    School changed = school;
    if (change(changed)) school = std::move(changed);
  }

  static void replay(School& s, const SchoolRenamed& e) { s.name_ = e.to; }
  static void replay(School& s, const RosteringObjectivesSet& e) {
    s.set_rostering_objectives(e.objectives);
  }
  static void replay(School& s, const StateRestored& e) { s = School::from_memento(e.memento); }

  static void replay(School& s, const SubjectAdded& e) {
    drop_refusal(s.add_subject(e.subject_id, e.name));
  }
  static void replay(School& s, const SubjectCreated& e) {
    if (!s.add_subject(e.subject_id, e.name)) return;
    if (e.code) drop_refusal(s.set_subject_code(e.subject_id, *e.code));
    if (e.color) drop_refusal(s.set_subject_color(e.subject_id, *e.color));
    if (e.department_id) drop_refusal(s.set_subject_department(e.subject_id, e.department_id));
  }
  static void replay(School& s, const SubjectRenamed& e) {
    drop_refusal(s.rename_subject(e.subject_id, e.to));
  }
  static void replay(School& s, const SubjectCodeChanged& e) {
    drop_refusal(s.set_subject_code(e.subject_id, e.code));
  }
  static void replay(School& s, const SubjectColorChanged& e) {
    drop_refusal(s.set_subject_color(e.subject_id, e.color));
  }
  static void replay(School& s, const SubjectDepartmentSet& e) {
    drop_refusal(s.set_subject_department(e.subject_id, e.department_id));
  }
  static void replay(School& s, const SubjectRemoved& e) {
    drop_refusal(s.remove_subject(e.subject_id));
  }

  static void replay(School& s, const ComplementaryActivityAdded& e) {
    s.add_complementary_activity(e.activity_id, e.name);
  }
  static void replay(School& s, const ComplementaryActivityCreated& e) {
    s.add_complementary_activity(e.activity_id, e.name);
    if (e.code) drop_refusal(s.set_complementary_activity_code(e.activity_id, *e.code));
    if (e.color) drop_refusal(s.set_complementary_activity_color(e.activity_id, *e.color));
    if (e.weekly_hours > 0) {
      drop_refusal(s.set_complementary_activity_weekly_hours(e.activity_id, e.weekly_hours));
    }
    drop_refusal(s.set_complementary_activity_participants(
        e.activity_id, participants(e.all_teachers, e.teacher_ids)));
    drop_refusal(s.set_complementary_activity_scheduling(
        e.activity_id,
        e.together ? ComplementaryScheduling::Together : ComplementaryScheduling::Independent));
    drop_refusal(s.set_complementary_activity_counts_as_teaching_load(e.activity_id,
                                                                      e.counts_as_teaching_load));
  }
  static void replay(School& s, const ComplementaryActivityRenamed& e) {
    drop_refusal(s.rename_complementary_activity(e.activity_id, e.name));
  }
  static void replay(School& s, const ComplementaryActivityCodeChanged& e) {
    drop_refusal(s.set_complementary_activity_code(e.activity_id, e.code));
  }
  static void replay(School& s, const ComplementaryActivityColorChanged& e) {
    drop_refusal(s.set_complementary_activity_color(e.activity_id, e.color));
  }
  static void replay(School& s, const ComplementaryActivityWeeklyHoursSet& e) {
    drop_refusal(s.set_complementary_activity_weekly_hours(e.activity_id, e.weekly_hours));
  }
  static void replay(School& s, const ComplementaryActivityParticipantsSet& e) {
    drop_refusal(s.set_complementary_activity_participants(
        e.activity_id, participants(e.all_teachers, e.teacher_ids)));
  }
  static void replay(School& s, const ComplementaryActivitySchedulingSet& e) {
    drop_refusal(s.set_complementary_activity_scheduling(e.activity_id, e.scheduling));
  }
  static void replay(School& s, const ComplementaryActivityCountsAsTeachingLoadSet& e) {
    drop_refusal(s.set_complementary_activity_counts_as_teaching_load(e.activity_id,
                                                                      e.counts_as_teaching_load));
  }
  static void replay(School& s, const ComplementaryActivityRemoved& e) {
    drop_refusal(s.remove_complementary_activity(e.activity_id));
  }

  static void replay(School& s, const TeacherAdded& e) {
    drop_refusal(s.add_teacher(e.teacher_id, e.id_card, e.full_name));
  }
  static void replay(School& s, const TeacherRenamed& e) {
    drop_refusal(s.rename_teacher(e.teacher_id, e.to));
  }
  static void replay(School& s, const TeacherIdCardSet& e) {
    drop_refusal(s.set_teacher_id_card(e.teacher_id, e.id_card));
  }
  static void replay(School& s, const TeacherTurnOnCallSet& e) {
    drop_refusal(s.set_teacher_turn_on_call(e.teacher_id, e.turn_id, e.count));
  }
  static void replay(School& s, const TeacherWeeklyOnCallSet& e) {
    // Histories older than turns: the total goes to the legacy turn, which is made first.
    const EntityId turn_id = s.ensure_legacy_on_call_turn();
    drop_refusal(s.set_teacher_turn_on_call(e.teacher_id, turn_id, e.weekly_on_call));
  }
  static void replay(School& s, const TeacherDepartmentSet& e) {
    drop_refusal(s.set_teacher_department(e.teacher_id, e.department_id));
  }
  static void replay(School& s, const TeacherRemoved& e) {
    drop_refusal(s.remove_teacher(e.teacher_id));
  }

  static void replay(School& s, const DepartmentAdded& e) {
    drop_refusal(s.add_department(e.department_id, e.name));
  }
  static void replay(School& s, const DepartmentRenamed& e) {
    drop_refusal(s.rename_department(e.department_id, e.to));
  }
  static void replay(School& s, const DepartmentRemoved& e) {
    drop_refusal(s.remove_department(e.department_id));
  }

  static void replay(School& s, const TurnAdded& e) { drop_refusal(s.add_turn(e.turn_id, e.name)); }
  static void replay(School& s, const TurnRenamed& e) {
    drop_refusal(s.rename_turn(e.turn_id, e.to));
  }
  static void replay(School& s, const TurnRemoved& e) { drop_refusal(s.remove_turn(e.turn_id)); }
  static void replay(School& s, const TurnsReordered& e) {
    drop_refusal(s.reorder_turns(e.ordered_ids));
  }

  static void replay(School& s, const ClassGroupAdded& e) {
    drop_refusal(s.add_class_group(e.class_group_id, e.name, e.number_of_students));
  }
  static void replay(School& s, const ClassGroupRenamed& e) {
    drop_refusal(s.rename_class_group(e.class_group_id, e.to));
  }
  static void replay(School& s, const ClassGroupSizeSet& e) {
    drop_refusal(s.set_class_group_size(e.class_group_id, e.number_of_students));
  }
  static void replay(School& s, const ClassGroupPreferredRoomSet& e) {
    drop_refusal(s.set_class_group_preferred_room(e.class_group_id, e.room_id));
  }
  static void replay(School& s, const ClassGroupRemoved& e) {
    drop_refusal(s.remove_class_group(e.class_group_id));
  }
  static void replay(School& s, const WeeklySubjectRequirementAssigned& e) {
    drop_refusal(
        s.assign_weekly_subject_requirement(e.class_group_id, e.subject_id, e.weekly_slots));
  }
  static void replay(School& s, const WeeklySubjectRequirementRemoved& e) {
    drop_refusal(s.remove_weekly_subject_requirement(e.class_group_id, e.subject_id));
  }
  static void replay(School& s, const SubjectRequirementBlockPatternSet& e) {
    drop_refusal(
        s.set_subject_requirement_block_pattern(e.class_group_id, e.subject_id, e.block_pattern));
  }
  static void replay(School& s, const ClassAssignmentsCleared&) { s.clear_class_assignments(); }
  static void replay(School& s, const ClassGroupAssignmentsCopied& e) {
    all_or_nothing(s, [&](School& changed) {
      return changed.copy_class_group_assignments(e.from_class_group_id, e.to_class_group_ids);
    });
  }
  static void replay(School& s, const TeacherAssignedToClassGroup& e) {
    drop_refusal(s.assign_teacher_to_class_group(e.class_group_id, e.subject_id, e.teacher_id));
  }
  static void replay(School& s, const TeacherRemovedFromClassGroup& e) {
    drop_refusal(s.remove_teacher_from_class_group(e.class_group_id, e.teacher_id));
  }
  static void replay(School& s, const TeacherRemovedFromClassGroupSubject& e) {
    drop_refusal(s.remove_teacher_from_class_group_subject(e.class_group_id, e.subject_id));
  }
  static void replay(School& s, const CoTeacherAssignedToClassGroup& e) {
    drop_refusal(
        s.assign_co_teacher_to_class_group(e.class_group_id, e.subject_id, e.co_teacher_id));
  }
  static void replay(School& s, const CoTeacherRemovedFromClassGroup& e) {
    drop_refusal(s.remove_co_teacher_from_class_group(e.class_group_id, e.subject_id));
  }

  static void replay(School& s, const RoomAdded& e) {
    drop_refusal(s.add_room(e.room_id, e.name, e.capacity, e.subject_ids));
  }
  static void replay(School& s, const RoomRenamed& e) {
    drop_refusal(s.rename_room(e.room_id, e.to));
  }
  static void replay(School& s, const RoomCapacitySet& e) {
    drop_refusal(s.set_room_capacity(e.room_id, e.capacity));
  }
  static void replay(School& s, const RoomSubjectsSet& e) {
    drop_refusal(s.set_room_subjects(e.room_id, e.subject_ids));
  }
  static void replay(School& s, const RoomRemoved& e) { drop_refusal(s.remove_room(e.room_id)); }

  static void replay(School& s, const TimeSlotAdded& e) {
    drop_refusal(s.schedule_.add_slot(e.time_slot_id, e.day_of_week, e.start_time, e.end_time,
                                      e.on_call_teachers_required, e.kind));
  }
  static void replay(School& s, const TimeSlotsAddedToDays& e) {
    drop_refusal(s.schedule_.add_slots_to_days(e.days, e.start_time, e.end_time,
                                               e.on_call_teachers_required, e.kind,
                                               ids_from_list(e.generated_ids)));
  }
  static void replay(School& s, const DayTimeSlotsCopied& e) {
    all_or_nothing(s, [&](School& changed) {
      return changed.copy_day_time_slots(e.from_day, e.to_days, ids_from_list(e.generated_ids));
    });
  }
  static void replay(School& s, const TimeSlotOnCallTeachersRequiredSet& e) {
    drop_refusal(
        s.schedule_.set_on_call_teachers_required(e.time_slot_id, e.on_call_teachers_required));
  }
  static void replay(School& s, const TimeSlotTurnSet& e) {
    drop_refusal(s.set_time_slot_turn(e.time_slot_id, e.turn_id));
  }
  static void replay(School& s, const TimeSlotsTurnSet& e) {
    drop_refusal(s.set_time_slots_turn(e.time_slot_ids, e.turn_id));
  }
  static void replay(School& s, const TimeSlotRemoved& e) {
    drop_refusal(s.remove_time_slot(e.time_slot_id));
  }

  static void replay(School& s, const TeacherSlotAvoidanceSet& e) {
    drop_refusal(s.set_teacher_slot_avoidance(e.teacher_id, e.time_slot_id, e.level));
  }
  static void replay(School& s, const TeacherSlotAvoidanceCleared& e) {
    drop_refusal(s.clear_teacher_slot_avoidance(e.teacher_id, e.time_slot_id));
  }
  static void replay(School& s, const TeacherSlotAvoidancesSet& e) {
    drop_refusal(s.set_teacher_slot_avoidances(e.teacher_id, e.time_slot_ids, e.level));
  }

  static void replay(School& s, const RosterSlotPinned& e) {
    drop_refusal(s.pin_roster_slot(e.pin));
  }
  static void replay(School& s, const RosterSlotUnpinned& e) { s.unpin_roster_slot(e.pin); }
  static void replay(School& s, const RosterSlotsPinned& e) {
    // Each pin stands on its own.
    for (const RosterPin& pin : e.pins) drop_refusal(s.pin_roster_slot(pin));
  }
  static void replay(School& s, const RosterSlotsUnpinned& e) {
    for (const RosterPin& pin : e.pins) s.unpin_roster_slot(pin);
  }
  static void replay(School& s, const RosterPinsCleared&) { s.clear_roster_pins(); }
  static void replay(School& s, const ClassGroupSlotBlocked& e) {
    drop_refusal(s.block_class_group_slot(e.class_group_id, e.time_slot_id));
  }
  static void replay(School& s, const ClassGroupSlotUnblocked& e) {
    drop_refusal(s.unblock_class_group_slot(e.class_group_id, e.time_slot_id));
  }
  static void replay(School& s, const ClassGroupSlotBlocksSet& e) {
    drop_refusal(s.set_class_group_slot_blocks(e.class_group_id, e.time_slot_ids, e.blocked));
  }

  static void replay(School& s, const ElectiveBlockAdded& e) {
    drop_refusal(s.add_elective_block(e.block_id, e.name, e.subject_assignments,
                                      as_set(e.participating_class_group_ids),
                                      e.weekly_slots_required));
  }
  static void replay(School& s, const ElectiveBlockRenamed& e) {
    drop_refusal(s.rename_elective_block(e.block_id, e.to));
  }
  static void replay(School& s, const ElectiveBlockSubjectsSet& e) {
    drop_refusal(s.set_elective_block_subjects(e.block_id, e.subject_assignments));
  }
  static void replay(School& s, const ElectiveBlockParticipantsSet& e) {
    drop_refusal(
        s.set_elective_block_participants(e.block_id, as_set(e.participating_class_group_ids)));
  }
  static void replay(School& s, const ElectiveBlockWeeklySlotsSet& e) {
    drop_refusal(s.set_elective_block_weekly_slots(e.block_id, e.weekly_slots));
  }
  static void replay(School& s, const ElectiveBlockBlockPatternSet& e) {
    drop_refusal(s.set_elective_block_block_pattern(e.block_id, e.block_pattern));
  }
  static void replay(School& s, const ElectiveBlockSubjectTeacherSet& e) {
    drop_refusal(s.set_elective_block_subject_teacher(e.block_id, e.subject_id, e.teacher_id));
  }
  static void replay(School& s, const ElectiveSubjectCoTeacherAssigned& e) {
    drop_refusal(
        s.assign_co_teacher_to_elective_subject(e.block_id, e.subject_id, e.co_teacher_id));
  }
  static void replay(School& s, const ElectiveSubjectCoTeacherRemoved& e) {
    drop_refusal(s.remove_co_teacher_from_elective_subject(e.block_id, e.subject_id));
  }
  static void replay(School& s, const ElectiveBlockRemoved& e) {
    drop_refusal(s.remove_elective_block(e.block_id));
  }

  static void replay(School& s, const SimultaneousGroupAdded& e) {
    drop_refusal(s.add_simultaneous_group(e.group_id, e.name, e.members));
  }
  static void replay(School& s, const SimultaneousGroupRenamed& e) {
    drop_refusal(s.rename_simultaneous_group(e.group_id, e.to));
  }
  static void replay(School& s, const SimultaneousGroupMembersSet& e) {
    drop_refusal(s.set_simultaneous_group_members(e.group_id, e.members));
  }
  static void replay(School& s, const SimultaneousGroupPatternSet& e) {
    all_or_nothing(s, [&](School& changed) {
      return changed.set_simultaneous_group_pattern(e.group_id, e.block_pattern);
    });
  }
  static void replay(School& s, const SimultaneousGroupRemoved& e) {
    drop_refusal(s.remove_simultaneous_group(e.group_id));
  }

  static void replay(School& s, const FollowsGroupAdded& e) {
    drop_refusal(s.add_follows_group(e.group_id, e.name, e.before, e.after, e.allow_break));
  }
  static void replay(School& s, const FollowsGroupRenamed& e) {
    drop_refusal(s.rename_follows_group(e.group_id, e.to));
  }
  static void replay(School& s, const FollowsGroupMembersSet& e) {
    drop_refusal(s.set_follows_group_members(e.group_id, e.before, e.after));
  }
  static void replay(School& s, const FollowsGroupAllowBreakSet& e) {
    drop_refusal(s.set_follows_group_allow_break(e.group_id, e.allow_break));
  }
  static void replay(School& s, const FollowsGroupRemoved& e) {
    drop_refusal(s.remove_follows_group(e.group_id));
  }

 private:
  static ComplementaryParticipants participants(bool all_teachers,
                                                const std::vector<EntityId>& teacher_ids) {
    return all_teachers ? ComplementaryParticipants::all()
                        : ComplementaryParticipants::specific(teacher_ids);
  }
  static std::set<EntityId> as_set(const std::vector<EntityId>& ids) {
    return {ids.begin(), ids.end()};
  }
};

void School::apply(const SchoolEvent& event) {
  std::visit([this](const auto& kind) { SchoolReplay::replay(*this, kind); }, event.value);
}

}  // namespace tessaryn::domain
