/*
 * Turns a school event into calls on School. The event's variant is visited, the change overload
 * for its kind is picked at compile time, and that overload passes the payload to School methods
 * and returns their DomainResult. Two entry points share this path: apply_checked ends a
 * multi-step change at its first refusal and leaves the school as it was, while apply replays
 * events, drops refused steps and ignores the result. Kinds that could fail half-way work on a
 * copy that replaces the school only on success.
 */
#include <set>
#include <utility>

#include "domain/src/events/school_event.hpp"
#include "domain/src/school/school.hpp"

namespace tessaryn::domain {
namespace {

// What a change made of several steps does with a refused step.
enum class RefusedStep {
  // The refusal is the change's result and the school stays as it was.
  EndsChange,
  // Replay: the step is dropped and the next one runs.
  IsDropped,
};

// The steps of one change in order; the first refusal is kept as the result.
class ChangeSteps {
 public:
  explicit ChangeSteps(RefusedStep on_refusal) : on_refusal_(on_refusal) {}

  // Runs `step` unless an earlier refusal ended the change.
  template <typename Step>
  void run(Step step) {
    // Both conditions matter: under IsDropped an earlier refusal does not stop later steps. If
    // step 2 of 3 is refused, EndsChange never calls step 3, while IsDropped still does.
    if (!result_ && on_refusal_ == RefusedStep::EndsChange) return;
    DomainResult done = step();
    // Testing result_ as well keeps the first refusal. If steps 2 and 3 are both refused under
    // IsDropped, step 3 has run but the result is still that of step 2.
    if (!done && result_) result_ = std::move(done);
  }
  // Refers into this object, so a caller that outlives it needs a copy. A change may also read it
  // between steps to decide whether going on makes sense, as SubjectCreated does.
  const DomainResult& result() const { return result_; }

 private:
  RefusedStep on_refusal_;
  // A default DomainResult means success, the same value the changes that cannot be refused return
  // as {}. A change that runs no step therefore succeeds.
  DomainResult result_ = {};
};

// With all_teachers set, teacher_ids is ignored even when it has entries. Without it, an empty
// list is a specific choice of no teachers, not a shorthand for everyone.
ComplementaryParticipants participants_of(bool all_teachers,
                                          const std::vector<EntityId>& teacher_ids) {
  return all_teachers ? ComplementaryParticipants::all()
                      : ComplementaryParticipants::specific(teacher_ids);
}

// Sorts the ids and drops repeats, for the School methods that take a set; a list of three ids
// with one repeat gives two elements.
std::set<EntityId> as_set(const std::vector<EntityId>& ids) { return {ids.begin(), ids.end()}; }

}  // namespace

// One overload per kind of event: the change methods it names, with the event's values. A kind
// made of several steps takes the treatment of a refused step; every other kind is one change
// method, or one that may stop part-way and therefore runs on a copy.
struct SchoolEventChange {
  // The choice rests on the signature alone: a kind whose overload takes on_refusal is called with
  // it, any other without. Removing that parameter from a multi-step overload would compile only
  // if its body no longer used it, and live and replay would then behave alike. A kind with no
  // overload at all fails to compile when the event is visited.
  template <typename Kind>
  static DomainResult make(School& s, const Kind& e, RefusedStep on_refusal) {
    if constexpr (requires { change(s, e, on_refusal); }) {
      return change(s, e, on_refusal);
    } else {
      return change(s, e);
    }
  }

  // Replaces the school by the changed copy only when the change succeeds.
  template <typename Change>
  static DomainResult all_or_nothing(School& school, Change change) {
    // Copies the whole school, which is the price of being able to give up at any point. `change`
    // has to work on the copy it is given; writing to a captured original would escape the
    // rollback.
    School changed = school;
    DomainResult result = change(changed);
    // Reached with a refusal, the copy is simply discarded. An exception thrown by `change` also
    // leaves the original alone, because nothing has been assigned yet.
    if (result) school = std::move(changed);
    return result;
  }

  // A change that must be whole runs on a copy; replay keeps the steps that succeed.
  template <typename Change>
  static DomainResult in_steps(School& school, RefusedStep on_refusal, Change change) {
    // The lambda returns by value, so the result is copied out of `steps` before that object goes
    // away. The same body serves both modes; only the school it is given differs.
    const auto run = [&](School& changed) {
      ChangeSteps steps(on_refusal);
      change(changed, steps);
      return steps.result();
    };
    // Replay works directly on the school, without a copy, because steps that succeeded must stay
    // even when another was refused.
    if (on_refusal == RefusedStep::IsDropped) return run(school);
    return all_or_nothing(school, run);
  }

  // Writes the member directly, so there is nothing that could refuse the new name and the change
  // reports success.
  static DomainResult change(School& s, const SchoolRenamed& e) {
    s.name_ = e.to;
    return {};
  }
  static DomainResult change(School& s, const RosteringObjectivesSet& e) {
    s.set_rostering_objectives(e.objectives);
    return {};
  }
  // Replaces the entire school, so whatever earlier events had built up is gone and later events
  // build on the memento.
  static DomainResult change(School& s, const StateRestored& e) {
    s = School::from_memento(e.memento);
    return {};
  }

  static DomainResult change(School& s, const SubjectAdded& e) {
    return s.add_subject(e.subject_id, e.name);
  }
  static DomainResult change(School& s, const SubjectCreated& e, RefusedStep on_refusal) {
    return in_steps(s, on_refusal, [&](School& c, ChangeSteps& steps) {
      steps.run([&] { return c.add_subject(e.subject_id, e.name); });
      // Needed for replay, where run would carry on after a refused add: the code, color and
      // department would then be set on whatever subject already has this id. In the other mode
      // run skips those steps anyway.
      if (!steps.result()) return;
      // Absent values cause no call and so cannot be refused. If the code is refused but the color
      // is fine, apply_checked leaves no new subject, while replay keeps the subject with its
      // color and without that code.
      if (e.code) steps.run([&] { return c.set_subject_code(e.subject_id, *e.code); });
      if (e.color) steps.run([&] { return c.set_subject_color(e.subject_id, *e.color); });
      if (e.department_id) {
        steps.run([&] { return c.set_subject_department(e.subject_id, e.department_id); });
      }
    });
  }
  static DomainResult change(School& s, const SubjectRenamed& e) {
    return s.rename_subject(e.subject_id, e.to);
  }
  static DomainResult change(School& s, const SubjectCodeChanged& e) {
    return s.set_subject_code(e.subject_id, e.code);
  }
  static DomainResult change(School& s, const SubjectColorChanged& e) {
    return s.set_subject_color(e.subject_id, e.color);
  }
  static DomainResult change(School& s, const SubjectDepartmentSet& e) {
    return s.set_subject_department(e.subject_id, e.department_id);
  }
  static DomainResult change(School& s, const SubjectRemoved& e) {
    return s.remove_subject(e.subject_id);
  }

  static DomainResult change(School& s, const ComplementaryActivityAdded& e) {
    s.add_complementary_activity(e.activity_id, e.name);
    return {};
  }
  static DomainResult change(School& s, const ComplementaryActivityCreated& e,
                             RefusedStep on_refusal) {
    return in_steps(s, on_refusal, [&](School& c, ChangeSteps& steps) {
      const EntityId& id = e.activity_id;
      // Runs outside steps.run because its outcome is not treated as a refusal, which is also why
      // no early return follows as in SubjectCreated. It has to come first, since the steps below
      // look the activity up by id.
      c.add_complementary_activity(id, e.name);
      if (e.code) steps.run([&] { return c.set_complementary_activity_code(id, *e.code); });
      if (e.color) steps.run([&] { return c.set_complementary_activity_color(id, *e.color); });
      // Hours below 1 are refused, so replay keeps the activity's 1.
      steps.run([&] { return c.set_complementary_activity_weekly_hours(id, e.weekly_hours); });
      steps.run([&] {
        return c.set_complementary_activity_participants(
            id, participants_of(e.all_teachers, e.teacher_ids));
      });
      steps.run([&] {
        // The event stores a flag, which is translated into a scheduling value here;
        // ComplementaryActivitySchedulingSet carries that value itself.
        return c.set_complementary_activity_scheduling(id, complementary_scheduling(e.together));
      });
      steps.run([&] {
        return c.set_complementary_activity_counts_as_teaching_load(id, e.counts_as_teaching_load);
      });
    });
  }
  static DomainResult change(School& s, const ComplementaryActivityRenamed& e) {
    return s.rename_complementary_activity(e.activity_id, e.name);
  }
  static DomainResult change(School& s, const ComplementaryActivityCodeChanged& e) {
    return s.set_complementary_activity_code(e.activity_id, e.code);
  }
  static DomainResult change(School& s, const ComplementaryActivityColorChanged& e) {
    return s.set_complementary_activity_color(e.activity_id, e.color);
  }
  static DomainResult change(School& s, const ComplementaryActivityWeeklyHoursSet& e) {
    return s.set_complementary_activity_weekly_hours(e.activity_id, e.weekly_hours);
  }
  static DomainResult change(School& s, const ComplementaryActivityParticipantsSet& e) {
    return s.set_complementary_activity_participants(
        e.activity_id, participants_of(e.all_teachers, e.teacher_ids));
  }
  static DomainResult change(School& s, const ComplementaryActivitySchedulingSet& e) {
    return s.set_complementary_activity_scheduling(e.activity_id, e.scheduling);
  }
  static DomainResult change(School& s, const ComplementaryActivityCountsAsTeachingLoadSet& e) {
    return s.set_complementary_activity_counts_as_teaching_load(e.activity_id,
                                                                e.counts_as_teaching_load);
  }
  static DomainResult change(School& s, const ComplementaryActivityRemoved& e) {
    return s.remove_complementary_activity(e.activity_id);
  }

  static DomainResult change(School& s, const TeacherAdded& e) {
    return s.add_teacher(e.teacher_id, e.id_card, e.full_name);
  }
  static DomainResult change(School& s, const TeacherRenamed& e) {
    return s.rename_teacher(e.teacher_id, e.to);
  }
  static DomainResult change(School& s, const TeacherIdCardSet& e) {
    return s.set_teacher_id_card(e.teacher_id, e.id_card);
  }
  static DomainResult change(School& s, const TeacherTurnOnCallSet& e) {
    return s.set_teacher_turn_on_call(e.teacher_id, e.turn_id, e.count);
  }
  static DomainResult change(School& s, const TeacherWeeklyOnCallSet& e, RefusedStep on_refusal) {
    // Histories older than turns: the total goes to the legacy turn, which is made first.
    return in_steps(s, on_refusal, [&](School& c, ChangeSteps& steps) {
      // Called on `c`, not `s`, so that a refused count also undoes a turn made just now. In
      // replay the turn stays even if the count is refused. The returned id is what the next step
      // needs.
      const EntityId turn_id = c.ensure_legacy_on_call_turn();
      steps.run(
          [&] { return c.set_teacher_turn_on_call(e.teacher_id, turn_id, e.weekly_on_call); });
    });
  }
  static DomainResult change(School& s, const TeacherDepartmentSet& e) {
    return s.set_teacher_department(e.teacher_id, e.department_id);
  }
  static DomainResult change(School& s, const TeacherRemoved& e) {
    return s.remove_teacher(e.teacher_id);
  }

  static DomainResult change(School& s, const DepartmentAdded& e) {
    return s.add_department(e.department_id, e.name);
  }
  static DomainResult change(School& s, const DepartmentRenamed& e) {
    return s.rename_department(e.department_id, e.to);
  }
  static DomainResult change(School& s, const DepartmentRemoved& e) {
    return s.remove_department(e.department_id);
  }

  static DomainResult change(School& s, const TurnAdded& e) {
    return s.add_turn(e.turn_id, e.name);
  }
  static DomainResult change(School& s, const TurnRenamed& e) {
    return s.rename_turn(e.turn_id, e.to);
  }
  static DomainResult change(School& s, const TurnRemoved& e) { return s.remove_turn(e.turn_id); }
  // Takes the full sequence of turn ids rather than a single move, so the event does not depend on
  // where a turn stood before.
  static DomainResult change(School& s, const TurnsReordered& e) {
    return s.reorder_turns(e.ordered_ids);
  }

  static DomainResult change(School& s, const ClassGroupAdded& e) {
    return s.add_class_group(e.class_group_id, e.name, e.number_of_students);
  }
  static DomainResult change(School& s, const ClassGroupRenamed& e) {
    return s.rename_class_group(e.class_group_id, e.to);
  }
  static DomainResult change(School& s, const ClassGroupSizeSet& e) {
    return s.set_class_group_size(e.class_group_id, e.number_of_students);
  }
  static DomainResult change(School& s, const ClassGroupPreferredRoomSet& e) {
    return s.set_class_group_preferred_room(e.class_group_id, e.room_id);
  }
  static DomainResult change(School& s, const ClassGroupRemoved& e) {
    return s.remove_class_group(e.class_group_id);
  }
  static DomainResult change(School& s, const WeeklySubjectRequirementAssigned& e) {
    return s.assign_weekly_subject_requirement(e.class_group_id, e.subject_id, e.weekly_slots);
  }
  static DomainResult change(School& s, const WeeklySubjectRequirementRemoved& e) {
    return s.remove_weekly_subject_requirement(e.class_group_id, e.subject_id);
  }
  static DomainResult change(School& s, const SubjectRequirementBlockPatternSet& e) {
    return s.set_subject_requirement_block_pattern(e.class_group_id, e.subject_id, e.block_pattern);
  }
  static DomainResult change(School& s, const ClassAssignmentsCleared&) {
    s.clear_class_assignments();
    return {};
  }
  static DomainResult change(School& s, const ClassGroupAssignmentsCopied& e) {
    // The copy is used in both modes, so replay is no exception here: if the method stopped at the
    // third of three target groups, the first two would stay unchanged as well.
    return all_or_nothing(s, [&](School& changed) {
      return changed.copy_class_group_assignments(e.from_class_group_id, e.to_class_group_ids);
    });
  }
  static DomainResult change(School& s, const TeacherAssignedToClassGroup& e) {
    return s.assign_teacher_to_class_group(e.class_group_id, e.subject_id, e.teacher_id);
  }
  // Identified by class group and teacher, with no subject. The next kind is the reverse, class
  // group and subject with no teacher, so the two events are not interchangeable.
  static DomainResult change(School& s, const TeacherRemovedFromClassGroup& e) {
    return s.remove_teacher_from_class_group(e.class_group_id, e.teacher_id);
  }
  static DomainResult change(School& s, const TeacherRemovedFromClassGroupSubject& e) {
    return s.remove_teacher_from_class_group_subject(e.class_group_id, e.subject_id);
  }
  static DomainResult change(School& s, const CoTeacherAssignedToClassGroup& e) {
    return s.assign_co_teacher_to_class_group(e.class_group_id, e.subject_id, e.co_teacher_id);
  }
  static DomainResult change(School& s, const CoTeacherRemovedFromClassGroup& e) {
    return s.remove_co_teacher_from_class_group(e.class_group_id, e.subject_id);
  }

  static DomainResult change(School& s, const RoomAdded& e) {
    return s.add_room(e.room_id, e.name, e.capacity, e.subject_ids);
  }
  static DomainResult change(School& s, const RoomRenamed& e) {
    return s.rename_room(e.room_id, e.to);
  }
  static DomainResult change(School& s, const RoomCapacitySet& e) {
    return s.set_room_capacity(e.room_id, e.capacity);
  }
  static DomainResult change(School& s, const RoomSubjectsSet& e) {
    return s.set_room_subjects(e.room_id, e.subject_ids);
  }
  static DomainResult change(School& s, const RoomRemoved& e) { return s.remove_room(e.room_id); }

  static DomainResult change(School& s, const TimeSlotAdded& e) {
    return s.add_time_slot_to_schedule(e.time_slot_id, e.day_of_week, e.start_time, e.end_time,
                                       e.on_call_teachers_required, e.kind);
  }
  // The ids come from the event's own list instead of being made up here, so applying the same
  // event again does not depend on a fresh id source.
  static DomainResult change(School& s, const TimeSlotsAddedToDays& e) {
    return s.add_time_slot_to_days(e.days, e.start_time, e.end_time, e.on_call_teachers_required,
                                   e.kind, ids_from_list(e.generated_ids));
  }
  static DomainResult change(School& s, const DayTimeSlotsCopied& e) {
    // Copying to several days can stop part-way, so refusal on one day must not leave slots behind
    // on the others. The id source is built inside the lambda, once for each application.
    return all_or_nothing(s, [&](School& changed) {
      return changed.copy_day_time_slots(e.from_day, e.to_days, ids_from_list(e.generated_ids));
    });
  }
  static DomainResult change(School& s, const TimeSlotOnCallTeachersRequiredSet& e) {
    return s.set_time_slot_on_call_teachers_required(e.time_slot_id, e.on_call_teachers_required);
  }
  static DomainResult change(School& s, const TimeSlotTurnSet& e) {
    return s.set_time_slot_turn(e.time_slot_id, e.turn_id);
  }
  // The whole list goes to one School method, so accepting or refusing it is that method's
  // decision and replay cannot drop single slots here, as it can with pins in RosterSlotsPinned.
  static DomainResult change(School& s, const TimeSlotsTurnSet& e) {
    return s.set_time_slots_turn(e.time_slot_ids, e.turn_id);
  }
  static DomainResult change(School& s, const TimeSlotRemoved& e) {
    return s.remove_time_slot(e.time_slot_id);
  }

  static DomainResult change(School& s, const TeacherSlotAvoidanceSet& e) {
    return s.set_teacher_slot_avoidance(e.teacher_id, e.time_slot_id, e.level);
  }
  static DomainResult change(School& s, const TeacherSlotAvoidanceCleared& e) {
    return s.clear_teacher_slot_avoidance(e.teacher_id, e.time_slot_id);
  }
  static DomainResult change(School& s, const TeacherSlotAvoidancesSet& e) {
    return s.set_teacher_slot_avoidances(e.teacher_id, e.time_slot_ids, e.level);
  }

  static DomainResult change(School& s, const RosterSlotPinned& e) {
    return s.pin_roster_slot(e.pin);
  }
  static DomainResult change(School& s, const RosterSlotUnpinned& e) {
    // Unpinning yields no refusal to pass on, so the change reports success.
    s.unpin_roster_slot(e.pin);
    return {};
  }
  static DomainResult change(School& s, const RosterSlotsPinned& e, RefusedStep on_refusal) {
    // In replay each pin stands on its own.
    return in_steps(s, on_refusal, [&](School& c, ChangeSteps& steps) {
      // Pins are placed one after another on the same school, so a later pin meets the earlier
      // ones. With the second of three refused, apply_checked pins none, while replay keeps the
      // first and third. An empty list succeeds and changes nothing.
      for (const RosterPin& pin : e.pins) steps.run([&] { return c.pin_roster_slot(pin); });
    });
  }
  static DomainResult change(School& s, const RosterSlotsUnpinned& e) {
    // A plain loop is enough, with neither copy nor steps, because no unpin can be refused and so
    // the list cannot stop half-way.
    for (const RosterPin& pin : e.pins) s.unpin_roster_slot(pin);
    return {};
  }
  static DomainResult change(School& s, const RosterPinsCleared&) {
    s.clear_roster_pins();
    return {};
  }
  static DomainResult change(School& s, const ClassGroupSlotBlocked& e) {
    return s.block_class_group_slot(e.class_group_id, e.time_slot_id);
  }
  static DomainResult change(School& s, const ClassGroupSlotUnblocked& e) {
    return s.unblock_class_group_slot(e.class_group_id, e.time_slot_id);
  }
  // One flag covers all the listed slots, so blocking some and unblocking others takes two events.
  static DomainResult change(School& s, const ClassGroupSlotBlocksSet& e) {
    return s.set_class_group_slot_blocks(e.class_group_id, e.time_slot_ids, e.blocked);
  }

  static DomainResult change(School& s, const ElectiveBlockAdded& e) {
    // Participants become a set while the subject assignments stay a list, so only the former lose
    // their order and repeats.
    return s.add_elective_block(e.block_id, e.name, e.subject_assignments,
                                as_set(e.participating_class_group_ids), e.weekly_slots_required);
  }
  static DomainResult change(School& s, const ElectiveBlockRenamed& e) {
    return s.rename_elective_block(e.block_id, e.to);
  }
  static DomainResult change(School& s, const ElectiveBlockSubjectsSet& e) {
    return s.set_elective_block_subjects(e.block_id, e.subject_assignments);
  }
  static DomainResult change(School& s, const ElectiveBlockParticipantsSet& e) {
    return s.set_elective_block_participants(e.block_id, as_set(e.participating_class_group_ids));
  }
  static DomainResult change(School& s, const ElectiveBlockWeeklySlotsSet& e) {
    return s.set_elective_block_weekly_slots(e.block_id, e.weekly_slots);
  }
  static DomainResult change(School& s, const ElectiveBlockBlockPatternSet& e) {
    return s.set_elective_block_block_pattern(e.block_id, e.block_pattern);
  }
  static DomainResult change(School& s, const ElectiveBlockSubjectTeacherSet& e) {
    // teacher_id may be empty here and is passed through unchecked, leaving its meaning to School.
    return s.set_elective_block_subject_teacher(e.block_id, e.subject_id, e.teacher_id);
  }
  static DomainResult change(School& s, const ElectiveSubjectCoTeacherAssigned& e) {
    return s.assign_co_teacher_to_elective_subject(e.block_id, e.subject_id, e.co_teacher_id);
  }
  static DomainResult change(School& s, const ElectiveSubjectCoTeacherRemoved& e) {
    return s.remove_co_teacher_from_elective_subject(e.block_id, e.subject_id);
  }
  static DomainResult change(School& s, const ElectiveBlockRemoved& e) {
    return s.remove_elective_block(e.block_id);
  }

  static DomainResult change(School& s, const SimultaneousGroupAdded& e) {
    return s.add_simultaneous_group(e.group_id, e.name, e.members);
  }
  static DomainResult change(School& s, const SimultaneousGroupRenamed& e) {
    return s.rename_simultaneous_group(e.group_id, e.to);
  }
  static DomainResult change(School& s, const SimultaneousGroupMembersSet& e) {
    return s.set_simultaneous_group_members(e.group_id, e.members);
  }
  static DomainResult change(School& s, const SimultaneousGroupPatternSet& e) {
    // Always on a copy, so a refusal met after part of the group has been updated leaves the
    // former patterns in place.
    return all_or_nothing(s, [&](School& changed) {
      return changed.set_simultaneous_group_pattern(e.group_id, e.block_pattern);
    });
  }
  static DomainResult change(School& s, const SimultaneousGroupRemoved& e) {
    return s.remove_simultaneous_group(e.group_id);
  }

  static DomainResult change(School& s, const FollowsGroupAdded& e) {
    // `before` and `after` share a type, so the argument order here is what fixes which member
    // leads; the compiler would accept them reversed.
    return s.add_follows_group(e.group_id, e.name, e.before, e.after, e.allow_break);
  }
  static DomainResult change(School& s, const FollowsGroupRenamed& e) {
    return s.rename_follows_group(e.group_id, e.to);
  }
  static DomainResult change(School& s, const FollowsGroupMembersSet& e) {
    return s.set_follows_group_members(e.group_id, e.before, e.after);
  }
  static DomainResult change(School& s, const FollowsGroupAllowBreakSet& e) {
    return s.set_follows_group_allow_break(e.group_id, e.allow_break);
  }
  static DomainResult change(School& s, const FollowsGroupRemoved& e) {
    return s.remove_follows_group(e.group_id);
  }
};

// For a single-method kind RefusedStep makes no difference and the result is simply what School
// returned. It matters for the four overloads that take it: created subjects, created
// complementary activities, weekly on-call totals and lists of pins.
DomainResult School::apply_checked(const SchoolEvent& event) {
  return std::visit(
      [this](const auto& kind) {
        return SchoolEventChange::make(*this, kind, RefusedStep::EndsChange);
      },
      event.value);
}

// Gives the caller no sign of a refusal, so code that must know whether a change was accepted
// needs apply_checked. Events have to arrive in their recorded order, since a change to an item
// can only find it after the event that added it.
void School::apply(const SchoolEvent& event) {
  // A refusal of a replayed change is not an error of replay.
  std::visit(
      [this](const auto& kind) {
        (void)SchoolEventChange::make(*this, kind, RefusedStep::IsDropped);
      },
      event.value);
}

}  // namespace tessaryn::domain
