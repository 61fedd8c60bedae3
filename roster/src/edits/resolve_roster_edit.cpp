/*
 * Turns a command from the user interface into the event to record, changing neither the school
 * nor the roster. One `resolve` overload per command kind reads the clock texts, looks up what the
 * command names and returns the first error it meets, so the order of the tests decides which
 * error the user sees. Errors travel as values through `Resolved`, and the event built at the end
 * passes the same applicability test that applying it starts with.
 */
#include <variant>

#include "domain/src/values/parse_hh_mm.hpp"
#include "roster/src/edits/roster_edit_engine.hpp"
#include "roster/src/edits/roster_lookups.hpp"

namespace tessaryn::roster {
namespace {

using Kind = RosterEditError::Kind;
template <class T>
using Resolved = std::expected<T, RosterEditError>;

RosterEditError error(Kind kind) { return RosterEditError{.kind = kind}; }

Resolved<domain::TimeOfDay> read_clock(const std::string& text) {
  // The error carries the text as given, so the message can quote it.
  if (auto time = domain::parse_hh_mm(text)) return *time;
  return std::unexpected(RosterEditError::unparseable_time(text));
}

// The key of a lesson reference: its slot's day and the hour and minute of its start.
Resolved<RosterSessionKey> key_of(const RosterSessionRef& ref) {
  return std::visit(
      [](const auto& lesson) -> Resolved<RosterSessionKey> {
        // Only the start is read. The end text of a lesson reference is ignored, so a malformed
        // one does not fail the edit.
        auto start = read_clock(lesson.slot.start);
        if (!start) return std::unexpected(start.error());
        using Ref = std::decay_t<decltype(lesson)>;
        // The types of the two alternatives differ, so the choice is made at compile time; a
        // further kind of lesson reference would need its own branch here.
        if constexpr (std::is_same_v<Ref, AssignmentRef>) {
          return AssignmentKey{lesson.class_group_id, lesson.subject_id, lesson.slot.day_of_week,
                               *start};
        } else {
          return ElectiveSubjectKey{lesson.block_id, lesson.subject_id, lesson.slot.day_of_week,
                                    *start};
        }
      },
      ref);
}

// The bell-schedule slot with the day, start and end of the reference, copied whole.
Resolved<RosteringSlot> schedule_slot(const domain::School& school, const SlotRef& ref) {
  auto start = read_clock(ref.start);
  if (!start) return std::unexpected(start.error());
  auto end = read_clock(ref.end);
  if (!end) return std::unexpected(end.error());
  for (const domain::TimeSlot* slot : school.schedule().time_slots()) {
    // All three must match exactly: a reference to 08:00-08:50 does not find a slot of
    // 08:00-08:45. If several slots match, the first in schedule order wins.
    if (slot->day_of_week == ref.day_of_week && slot->start_time == *start &&
        slot->end_time == *end) {
      // The values come from the schedule's slot and not from the reference, so the event also
      // holds the on-call requirement, kind and turn, which the reference lacks.
      return RosteringSlot{.day_of_week = slot->day_of_week,
                           .start = slot->start_time,
                           .end = slot->end_time,
                           .on_call_teachers_required = slot->on_call_teachers_required,
                           .kind = slot->kind,
                           .turn_id = slot->turn_id};
    }
  }
  return std::unexpected(error(Kind::TimeSlotNotFound));
}

Resolved<RosterEditEvent> resolve(const domain::School&, const RosterSolution& solution,
                                  const SwapRooms& command) {
  auto a = key_of(command.a);
  if (!a) return std::unexpected(a.error());
  auto b = key_of(command.b);
  if (!b) return std::unexpected(b.error());
  // Keys hold no end time, so one slot means equal day and equal start. Lessons at Monday 08:00
  // and Monday 09:00 are refused, two different lessons at Monday 08:00 go on to the lookups.
  const bool same_slot = a->day_of_week() == b->day_of_week() && a->start() == b->start();
  // Tested ahead of the lookups, so two unknown lessons in different slots report SwapNotInOneSlot
  // and not SessionNotFound. Equal keys name the same lesson, which has no room to exchange.
  if (!same_slot || *a == *b) return std::unexpected(error(Kind::SwapNotInOneSlot));
  if (find_session_room(solution, *a) == nullptr)
    return std::unexpected(error(Kind::SessionNotFound));
  if (find_session_room(solution, *b) == nullptr)
    return std::unexpected(error(Kind::SessionNotFound));
  return RoomsSwapped{*a, *b};
}

Resolved<RosterEditEvent> resolve(const domain::School& school, const RosterSolution& solution,
                                  const MoveToRoom& command) {
  auto key = key_of(command.session);
  if (!key) return std::unexpected(key.error());
  // The lesson is tested before the room, so when both are unknown SessionNotFound is reported.
  if (find_session_room(solution, *key) == nullptr) {
    return std::unexpected(error(Kind::SessionNotFound));
  }
  // The only place the room id is tested, since the later check sees no school. The room just has
  // to exist; one that another lesson uses is accepted.
  if (school.find_room(command.room_id) == nullptr)
    return std::unexpected(error(Kind::RoomNotFound));
  return RoomChanged{*key, command.room_id};
}

Resolved<RosterEditEvent> resolve(const domain::School& school, const RosterSolution& solution,
                                  const AssignOnCall& command) {
  // Assigning needs a slot that exists in the bell schedule now, because the event stores a full
  // copy of it for a session that may have to be created.
  auto slot = schedule_slot(school, command.slot);
  if (!slot) return std::unexpected(slot.error());
  const auto session = first_on_call_session(solution, slot->day_of_week, slot->start);
  // Mirrors the `check` for OnCallAssigned: an absent session is fine, a session that already
  // lists the teacher is not.
  if (session &&
      lists_teacher(solution.on_call_sessions[*session].teacher_ids, command.teacher_id)) {
    return std::unexpected(error(Kind::AlreadyOnCall));
  }
  return OnCallAssigned{*slot, command.teacher_id};
}

// The bell schedule is not consulted: a teacher can be taken off duty in a slot that no
// longer exists.
Resolved<RosterEditEvent> resolve(const domain::School&, const RosterSolution& solution,
                                  const UnassignOnCall& command) {
  // Day and start identify the session, so the end text is never read.
  auto start = read_clock(command.slot.start);
  if (!start) return std::unexpected(start.error());
  const auto session = first_on_call_session(solution, command.slot.day_of_week, *start);
  if (!session ||
      !lists_teacher(solution.on_call_sessions[*session].teacher_ids, command.teacher_id)) {
    return std::unexpected(error(Kind::NotOnCall));
  }
  return OnCallUnassigned{command.slot.day_of_week, *start, command.teacher_id};
}

Resolved<RosterEditEvent> resolve(const domain::School& school, const RosterSolution& solution,
                                  const AssignComplementary& command) {
  // Tested before the slot, so an unknown activity is reported even when the clock texts are
  // malformed too.
  if (school.find_complementary_activity(command.activity_id) == nullptr) {
    return std::unexpected(error(Kind::ActivityNotFound));
  }
  auto slot = schedule_slot(school, command.slot);
  if (!slot) return std::unexpected(slot.error());
  // Another teacher with the same activity in this slot does not count; the lookup only matches
  // sessions that list this teacher.
  if (complementary_session_of(solution, command.activity_id, slot->day_of_week, slot->start,
                               command.teacher_id)) {
    return std::unexpected(error(Kind::AlreadyInActivity));
  }
  return ComplementaryAssigned{*slot, command.teacher_id, command.activity_id};
}

// The activity is not looked up in the school, so a session of a removed activity can still
// be emptied.
Resolved<RosterEditEvent> resolve(const domain::School&, const RosterSolution& solution,
                                  const UnassignComplementary& command) {
  auto start = read_clock(command.slot.start);
  if (!start) return std::unexpected(start.error());
  // The lookup result serves as a yes or no only. Its position is not stored, because the event
  // names the session by activity, day, start and teacher, and positions shift as sessions are
  // dropped.
  if (!complementary_session_of(solution, command.activity_id, command.slot.day_of_week, *start,
                                command.teacher_id)) {
    return std::unexpected(error(Kind::ComplementarySessionNotFound));
  }
  return ComplementaryUnassigned{command.slot.day_of_week, *start, command.teacher_id,
                                 command.activity_id};
}

}  // namespace

std::expected<RosterEditEvent, RosterEditError> resolve_roster_edit(
    const domain::School& school, const RosterSolution& solution,
    const RosterEditCommand& command) {
  // Every overload takes the school, even those that ignore it, so that this one call fits all
  // command kinds.
  auto event =
      std::visit([&](const auto& kind) { return resolve(school, solution, kind); }, command);
  if (!event) return event;
  // What was resolved must apply: the same test `apply_edit_to_solution` makes first.
  if (auto applies = check_edit_applies(solution, *event); !applies) {
    return std::unexpected(applies.error());
  }
  return event;
}

}  // namespace tessaryn::roster
