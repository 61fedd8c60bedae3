/*
 * Works out which warnings a roster edit deserves by looking at the school's data and at the
 * roster as it stands before the edit. The entry point visits the event variant and picks the
 * judge overload for its kind, which collects warnings in a local vector through the shared room
 * and teacher checks. Because the edit is not yet applied, the counts are adjusted by one for the
 * teacher being added or removed. Entities that the school or roster does not know are passed over
 * rather than reported. Sessions are matched by day and exact start, never by overlapping times.
 */
#include "roster/src/warnings/roster_edit_warnings.hpp"

#include <cstdint>
#include <string>
#include <variant>

#include "roster/src/edits/roster_lookups.hpp"

namespace tessaryn::roster {
namespace {

using domain::DayOfWeek;
using domain::EntityId;
using domain::TimeOfDay;
using Warnings = std::vector<ValidationIssue>;

// Starts a warning with no parameters; callers chain the add functions onto it. The id is empty
// for warnings about a slot's cover, which concern no single entity.
ValidationIssue warning(std::string code, std::optional<EntityId> entity_id) {
  return ValidationIssue{.code = std::move(code), .entity_id = entity_id, .params = {}};
}

// Turns a size into a signed count before any arithmetic: an empty duty list minus one teacher
// gives -1 here, where unsigned arithmetic would wrap to a huge number.
std::int32_t count_of(std::size_t size) { return static_cast<std::int32_t>(size); }

// A room reserved for other subjects; a class group's lesson in a room too small for it.
void check_room(const domain::School& school, const RosterSessionKey& lesson,
                const EntityId& room_id, Warnings& warnings) {
  const domain::Room* room = school.find_room(room_id);
  if (room == nullptr) return;
  // An empty subject list means the room is open to every subject; only a non-empty list that
  // lacks this subject gives a warning.
  if (!room->subject_ids.empty() && !room->subject_ids.contains(lesson.subject_id())) {
    warnings.push_back(warning("ROSTER_EDIT_ROOM_RESERVED", room_id)
                           .add_id_param("subjectId", lesson.subject_id()));
  }
  // The size check needs a class group, which only an AssignmentKey names, so an elective lesson
  // stops here with the reservation check done.
  const auto* assignment = std::get_if<AssignmentKey>(&lesson);
  if (assignment == nullptr) return;
  const domain::ClassGroup* group = school.find_class_group(assignment->class_group_id);
  // Strictly greater: 30 students in a room for 30 pass, 31 give the warning.
  if (group != nullptr && group->number_of_students > room->capacity) {
    warnings.push_back(warning("ROSTER_EDIT_ROOM_TOO_SMALL", room_id)
                           .add_id_param("classGroupId", group->id)
                           .add_count_param("students", group->number_of_students)
                           .add_count_param("capacity", room->capacity));
  }
}

bool teaches_in_slot(const RosterSolution& roster, const EntityId& teacher, DayOfWeek day,
                     TimeOfDay start) {
  const auto teaches = [&](const EntityId& lead, const std::optional<EntityId>& co) {
    // Comparing an empty optional with an id is false, so a lesson without a co-teacher matches on
    // its lead alone.
    return lead == teacher || co == teacher;
  };
  for (const auto& lesson : roster.assignments) {
    if (lesson.slot.starts_at(day, start) && teaches(lesson.teacher_id, lesson.co_teacher_id)) {
      return true;
    }
  }
  for (const auto& session : roster.elective_sessions) {
    if (!session.slot.starts_at(day, start)) continue;
    for (const auto& subject : session.subject_sessions) {
      if (teaches(subject.teacher_id, subject.co_teacher_id)) return true;
    }
  }
  return false;
}

// Covers the two kinds of session that list their teachers in a vector, on-call and complementary;
// teaches_in_slot covers lessons and electives. check_teacher needs both to know whether the
// teacher is free.
bool has_duty_in_slot(const RosterSolution& roster, const EntityId& teacher, DayOfWeek day,
                      TimeOfDay start) {
  for (const auto& session : roster.on_call_sessions) {
    if (session.slot.starts_at(day, start) && lists_teacher(session.teacher_ids, teacher)) {
      return true;
    }
  }
  for (const auto& session : roster.complementary_sessions) {
    if (session.slot.starts_at(day, start) && lists_teacher(session.teacher_ids, teacher)) {
      return true;
    }
  }
  return false;
}

bool blocked_for(const domain::School& school, const EntityId& teacher, const RosteringSlot& slot) {
  // The map is keyed by teacher and time slot id, but a RosteringSlot carries no id. The match
  // therefore goes the other way: each slot this teacher has blocked is looked up in the school
  // and compared by day and start. Other avoidance levels are skipped, as are ids the school
  // cannot find.
  for (const auto& [key, level] : school.teacher_slot_avoidance_map()) {
    if (key.first != teacher || level != domain::TeacherSlotAvoidanceLevel::Blocked) continue;
    const domain::TimeSlot* avoided = school.find_time_slot(key.second);
    if (avoided != nullptr && avoided->day_of_week == slot.day_of_week &&
        avoided->start_time == slot.start) {
      return true;
    }
  }
  return false;
}

// A teacher already busy in the slot, then a slot the teacher has blocked.
void check_teacher(const domain::School& school, const RosterSolution& roster,
                   const EntityId& teacher, const RosteringSlot& slot, Warnings& warnings) {
  // Teaching and duty share one code, so a teacher who has both in the slot still gets a single
  // busy warning.
  if (teaches_in_slot(roster, teacher, slot.day_of_week, slot.start) ||
      has_duty_in_slot(roster, teacher, slot.day_of_week, slot.start)) {
    warnings.push_back(warning("ROSTER_EDIT_TEACHER_BUSY", teacher));
  }
  // Tested apart from the busy check, so one teacher can get both warnings.
  if (blocked_for(school, teacher, slot)) {
    warnings.push_back(warning("ROSTER_EDIT_TEACHER_SLOT_BLOCKED", teacher));
  }
}

bool room_used_in_slot(const RosterSolution& roster, const EntityId& room_id, DayOfWeek day,
                       TimeOfDay start) {
  for (const auto& lesson : roster.assignments) {
    if (lesson.slot.starts_at(day, start) && lesson.room_id == room_id) return true;
  }
  for (const auto& session : roster.elective_sessions) {
    if (!session.slot.starts_at(day, start)) continue;
    for (const auto& subject : session.subject_sessions) {
      if (subject.room_id == room_id) return true;
    }
  }
  return false;
}

Warnings judge(const domain::School& school, const RosterSolution& roster,
               const RoomChanged& event) {
  Warnings warnings;
  check_room(school, event.session, event.room_id, warnings);
  // The scan below would find this very session when it already sits in the requested room and
  // report the room as occupied by itself. The early return prevents that, while the reservation
  // and size warnings from check_room are still given.
  const EntityId* current = find_session_room(roster, event.session);
  if (current != nullptr && *current == event.room_id) return warnings;
  if (room_used_in_slot(roster, event.room_id, event.session.day_of_week(),
                        event.session.start())) {
    warnings.push_back(warning("ROSTER_EDIT_ROOM_OCCUPIED", event.room_id));
  }
  return warnings;
}

// The two rooms only change hands within the slot: no occupancy warning.
Warnings judge(const domain::School& school, const RosterSolution& roster,
               const RoomsSwapped& event) {
  Warnings warnings;
  const EntityId* room_a = find_session_room(roster, event.a);
  const EntityId* room_b = find_session_room(roster, event.b);
  // A swap needs both current rooms; if either session is not in the roster there is nothing to
  // judge.
  if (room_a == nullptr || room_b == nullptr) return warnings;
  // The rooms are crossed: session a is checked against the room b has now, and b against the room
  // of a.
  check_room(school, event.a, *room_b, warnings);
  check_room(school, event.b, *room_a, warnings);
  return warnings;
}

// The teacher's on-call target and duties: in the slot's turn when it has one, else the
// weekly total against every duty.
std::optional<ValidationIssue> over_target(const domain::School& school,
                                           const RosterSolution& roster,
                                           const OnCallAssigned& event) {
  const domain::Teacher* teacher = school.find_teacher(event.teacher_id);
  // Stays 0 when the teacher is unknown or has no entry for the turn, so even a first duty is then
  // over target: 0 counted plus 1 is more than 0.
  std::int32_t target = 0;
  std::int32_t counted = 0;
  if (event.slot.turn_id) {
    if (teacher != nullptr) {
      const auto count = teacher->on_call_by_turn.find(*event.slot.turn_id);
      if (count != teacher->on_call_by_turn.end()) target = count->second;
    }
    for (const auto& session : roster.on_call_sessions) {
      // Compares two optionals; the event's one is set in this branch, so duties without a turn do
      // not count.
      if (session.slot.turn_id == event.slot.turn_id &&
          lists_teacher(session.teacher_ids, event.teacher_id)) {
        ++counted;
      }
    }
  } else {
    if (teacher != nullptr) target = teacher->weekly_on_call();
    for (const auto& session : roster.on_call_sessions) {
      if (lists_teacher(session.teacher_ids, event.teacher_id)) ++counted;
    }
  }
  // The one extra is the duty being assigned, not yet in the roster. With a target of 2, one duty
  // counted gives 2 and no warning, two counted give 3 and a warning.
  const std::int32_t assigned = counted + 1;
  if (assigned <= target) return std::nullopt;
  // The add functions return a reference to the temporary issue, which is copied into the returned
  // optional before the temporary ends.
  return warning("ROSTER_EDIT_ON_CALL_OVER_TARGET", event.teacher_id)
      .add_count_param("target", target)
      .add_count_param("assigned", assigned);
}

Warnings judge(const domain::School& school, const RosterSolution& roster,
               const OnCallAssigned& event) {
  Warnings warnings;
  check_teacher(school, roster, event.teacher_id, event.slot, warnings);
  const auto session = first_on_call_session(roster, event.slot.day_of_week, event.slot.start);
  // Without a session at this day and start the teacher is the first one there, hence 1. With two
  // teachers on duty and 2 required, the result is 3 and the cover is exceeded.
  const std::int32_t assigned =
      session ? count_of(roster.on_call_sessions[*session].teacher_ids.size()) + 1 : 1;
  const std::int32_t required = event.slot.on_call_teachers_required;
  if (assigned > required) {
    warnings.push_back(warning("ROSTER_EDIT_ON_CALL_COVERAGE_EXCEEDED", std::nullopt)
                           .add_count_param("required", required)
                           .add_count_param("assigned", assigned));
  }
  // Judged apart from the slot's cover: a slot may be short of teachers while this teacher is
  // already over target, and the reverse.
  if (auto target = over_target(school, roster, event)) warnings.push_back(std::move(*target));
  return warnings;
}

// The required count is the one copied into the roster's session, not the bell schedule's.
Warnings judge(const domain::School&, const RosterSolution& roster, const OnCallUnassigned& event) {
  Warnings warnings;
  const auto session = first_on_call_session(roster, event.day_of_week, event.start);
  // No duty at this day and start means no cover to fall short of.
  if (!session) return warnings;
  const RosteredOnCallSession& duty = roster.on_call_sessions[*session];
  // Counts the teachers left after the removal. With 2 required and 2 on duty, 1 remains and the
  // warning is given; with 3 on duty, 2 remain and it is not.
  const std::int32_t assigned = count_of(duty.teacher_ids.size()) - 1;
  const std::int32_t required = duty.slot.on_call_teachers_required;
  if (assigned < required) {
    warnings.push_back(warning("ROSTER_EDIT_ON_CALL_COVERAGE_BELOW", std::nullopt)
                           .add_count_param("required", required)
                           .add_count_param("assigned", assigned));
  }
  return warnings;
}

Warnings judge(const domain::School& school, const RosterSolution& roster,
               const ComplementaryAssigned& event) {
  Warnings warnings;
  check_teacher(school, roster, event.teacher_id, event.slot, warnings);
  const domain::ComplementaryActivity* activity =
      school.find_complementary_activity(event.activity_id);
  // An unknown activity has no weekly hours to compare with, but the busy and blocked warnings
  // collected so far are still returned.
  if (activity == nullptr) return warnings;
  // Starts at 1 for the session being assigned; each session of the same activity that lists the
  // teacher counts as one hour. With 2 weekly hours and two such sessions, 3 is over the limit.
  std::int32_t assigned = 1;
  for (const auto& session : roster.complementary_sessions) {
    if (session.activity_id == event.activity_id &&
        lists_teacher(session.teacher_ids, event.teacher_id)) {
      ++assigned;
    }
  }
  if (assigned > activity->weekly_hours) {
    warnings.push_back(warning("ROSTER_EDIT_COMPLEMENTARY_OVER_HOURS", event.activity_id)
                           .add_id_param("teacherId", event.teacher_id)
                           .add_count_param("weeklyHours", activity->weekly_hours)
                           .add_count_param("assigned", assigned));
  }
  return warnings;
}

// Removing a teacher from an activity gives no warning. The overload is still needed, since
// std::visit must be able to call judge for every kind of event.
Warnings judge(const domain::School&, const RosterSolution&, const ComplementaryUnassigned&) {
  return {};
}

}  // namespace

std::vector<ValidationIssue> roster_edit_warnings(const domain::School& school,
                                                  const RosterSolution& roster,
                                                  const RosterEditEvent& event) {
  // The overload is chosen from the static type of the event held, so a new event kind without a
  // matching judge does not compile.
  return std::visit([&](const auto& kind) { return judge(school, roster, kind); }, event);
}

}  // namespace tessaryn::roster
