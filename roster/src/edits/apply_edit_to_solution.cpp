/*
 * Applies a recorded edit event to a roster in two passes. A `check` overload for the event's kind
 * tests the preconditions without writing, then the `commit` overload of the same kind changes the
 * solution. `commit` dereferences its lookup results untested, so it may only run on a solution
 * that has just passed `check` and has not changed since. Both passes look the session up again
 * through the shared lookup functions, which is why they land on the same one. A new event kind
 * needs one overload of each.
 */
#include <algorithm>
#include <variant>

#include "roster/src/edits/roster_edit_engine.hpp"
#include "roster/src/edits/roster_lookups.hpp"

namespace tessaryn::roster {
namespace {

using Kind = RosterEditError::Kind;
using Outcome = std::expected<void, RosterEditError>;

// `time_text` keeps its empty default, since no kind used in this namespace carries a text.
Outcome fail(Kind kind) { return std::unexpected(RosterEditError{.kind = kind}); }

// Both keys must name a lesson before anything is written, so a missing `b` cannot leave half a
// swap. That the two differ and share a slot is tested earlier, by `resolve_roster_edit`, and not
// repeated here.
Outcome check(const RosterSolution& solution, const RoomsSwapped& event) {
  if (find_session_room(solution, event.a) == nullptr) return fail(Kind::SessionNotFound);
  if (find_session_room(solution, event.b) == nullptr) return fail(Kind::SessionNotFound);
  return {};
}

Outcome check(const RosterSolution& solution, const RoomChanged& event) {
  // Only the lesson is tested. The room's existence needs the school, which is not passed in, so
  // `resolve_roster_edit` tests that.
  if (find_session_room(solution, event.session) == nullptr) return fail(Kind::SessionNotFound);
  return {};
}

Outcome check(const RosterSolution& solution, const OnCallAssigned& event) {
  const auto session = first_on_call_session(solution, event.slot.day_of_week, event.slot.start);
  // No session at that day and start is no error, because `commit` then creates one. Only the
  // first matching session counts, the same one `commit` would extend.
  if (session && lists_teacher(solution.on_call_sessions[*session].teacher_ids, event.teacher_id)) {
    return fail(Kind::AlreadyOnCall);
  }
  return {};
}

Outcome check(const RosterSolution& solution, const OnCallUnassigned& event) {
  const auto session = first_on_call_session(solution, event.day_of_week, event.start);
  // The empty optional has to be ruled out first, because the second operand dereferences it.
  if (!session ||
      !lists_teacher(solution.on_call_sessions[*session].teacher_ids, event.teacher_id)) {
    return fail(Kind::NotOnCall);
  }
  return {};
}

Outcome check(const RosterSolution& solution, const ComplementaryAssigned& event) {
  // The lookup includes the teacher, so a session of the same activity that lists only other
  // teachers does not block the edit.
  if (complementary_session_of(solution, event.activity_id, event.slot.day_of_week,
                               event.slot.start, event.teacher_id)) {
    return fail(Kind::AlreadyInActivity);
  }
  return {};
}

Outcome check(const RosterSolution& solution, const ComplementaryUnassigned& event) {
  if (!complementary_session_of(solution, event.activity_id, event.day_of_week, event.start,
                                event.teacher_id)) {
    return fail(Kind::ComplementarySessionNotFound);
  }
  return {};
}

void remove_teacher(std::vector<domain::EntityId>& teacher_ids, const domain::EntityId& teacher) {
  // Erases every occurrence: {T1, T2, T1} without T1 becomes {T2}, so a teacher listed twice is
  // gone after one edit.
  std::erase(teacher_ids, teacher);
}

// Drops every session left without teachers, keeping the order of the rest.
template <class Session>
void drop_empty_sessions(std::vector<Session>& sessions) {
  std::erase_if(sessions, [](const Session& session) { return session.teacher_ids.empty(); });
}

// The changes, once `check` has passed.
void commit(RosterSolution& solution, const RoomsSwapped& event) {
  domain::EntityId* room_a = find_session_room(solution, event.a);
  domain::EntityId* room_b = find_session_room(solution, event.b);
  // A copy, because the pointers refer to the rooms inside the solution and the next line
  // overwrites the first one. With a in R1 and b in R2, both hold R2 for a moment, then b receives
  // the saved R1.
  const domain::EntityId old_room_a = *room_a;
  *room_a = *room_b;
  *room_b = old_room_a;
}

void commit(RosterSolution& solution, const RoomChanged& event) {
  *find_session_room(solution, event.session) = event.room_id;
}

void commit(RosterSolution& solution, const OnCallAssigned& event) {
  const auto session = first_on_call_session(solution, event.slot.day_of_week, event.slot.start);
  if (session) {
    // The existing session keeps its own slot; the event's slot served only to find it by day and
    // start.
    solution.on_call_sessions[*session].teacher_ids.push_back(event.teacher_id);
  } else {
    solution.on_call_sessions.push_back(
        RosteredOnCallSession{.slot = event.slot, .teacher_ids = {event.teacher_id}});
  }
}

void commit(RosterSolution& solution, const OnCallUnassigned& event) {
  const auto session = first_on_call_session(solution, event.day_of_week, event.start);
  // The position is used before empty sessions are dropped, since erasing shifts the sessions
  // behind it. If T1 was the only teacher, the session is empty now and the next line removes it.
  remove_teacher(solution.on_call_sessions[*session].teacher_ids, event.teacher_id);
  drop_empty_sessions(solution.on_call_sessions);
}

void commit(RosterSolution& solution, const ComplementaryAssigned& event) {
  // Appends a session with this one teacher even when the activity already has a session in the
  // slot. Later lookups search by teacher as well, so they still find the right one.
  solution.complementary_sessions.push_back(RosteredComplementarySession{
      .activity_id = event.activity_id, .slot = event.slot, .teacher_ids = {event.teacher_id}});
}

void commit(RosterSolution& solution, const ComplementaryUnassigned& event) {
  const auto session = complementary_session_of(solution, event.activity_id, event.day_of_week,
                                                event.start, event.teacher_id);
  // Other teachers of the session stay; the session itself goes only when this was its last
  // teacher.
  remove_teacher(solution.complementary_sessions[*session].teacher_ids, event.teacher_id);
  drop_empty_sessions(solution.complementary_sessions);
}

}  // namespace

std::expected<void, RosterEditError> check_edit_applies(const RosterSolution& solution,
                                                        const RosterEditEvent& event) {
  // The generic lambda lets overload resolution pick the `check` for the alternative the event
  // holds.
  return std::visit([&](const auto& kind) { return check(solution, kind); }, event);
}

std::expected<void, RosterEditError> apply_edit_to_solution(RosterSolution& solution,
                                                            const RosterEditEvent& event) {
  // Returning before the first write is what leaves the solution untouched on error.
  if (auto applies = check_edit_applies(solution, event); !applies) return applies;
  std::visit([&](const auto& kind) { commit(solution, kind); }, event);
  return {};
}

}  // namespace tessaryn::roster
