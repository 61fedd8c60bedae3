/*
 * Finds the room of the lesson a session key names, and defines the key's accessors and its JSON
 * form. A key is one of two alternatives: an assignment, found by class group and subject, or one
 * subject inside an elective block, found by block and subject; both also need the day and start.
 * The lookup returns a pointer into the solution itself, so edits can write the room through it,
 * and null when no lesson matches.
 */
#include "roster/src/edits/roster_session_key.hpp"

#include "domain/src/stored/stored_choices.hpp"
#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "json/src/record_table.hpp"

namespace tessaryn::roster {
namespace {

// One lookup for both constness: Solution is RosterSolution or const RosterSolution.
template <class Solution>
auto* find_room_in(Solution& solution, const RosterSessionKey& key) {
  using Room =
      std::conditional_t<std::is_const_v<Solution>, const domain::EntityId, domain::EntityId>;
  // The kind of key decides which list is searched; an assignment key never falls through to the
  // elective sessions.
  if (const auto* lesson = std::get_if<AssignmentKey>(&key)) {
    for (auto& assignment : solution.assignments) {
      // The first match wins. Class group and subject alone are not enough, since the same pair
      // can have lessons in several slots.
      if (assignment.class_group_id == lesson->class_group_id &&
          assignment.subject_id == lesson->subject_id &&
          assignment.slot.starts_at(lesson->day_of_week, lesson->start)) {
        return static_cast<Room*>(&assignment.room_id);
      }
    }
    // The cast gives every return the same pointer type, which the deduced return type requires; a
    // bare nullptr would not compile.
    return static_cast<Room*>(nullptr);
  }
  const auto& lesson = std::get<ElectiveSubjectKey>(key);
  for (auto& session : solution.elective_sessions) {
    // Block and slot pick the session first; the subject is looked for inside it afterwards.
    if (session.block_id != lesson.block_id ||
        !session.slot.starts_at(lesson.day_of_week, lesson.start)) {
      continue;
    }
    for (auto& subject : session.subject_sessions) {
      if (subject.subject_id == lesson.subject_id) return static_cast<Room*>(&subject.room_id);
    }
    // The search ends with the first session of the block in that slot. If that session lists
    // subjects S1 and S2 and the key names S3, the result is null, and later sessions are not
    // tried.
    return static_cast<Room*>(nullptr);
  }
  return static_cast<Room*>(nullptr);
}

}  // namespace

domain::DayOfWeek RosterSessionKey::day_of_week() const {
  // Works for both alternatives because each has a member of this name; a further key type would
  // need `day_of_week`, `start` and `subject_id` too.
  return std::visit([](const auto& key) { return key.day_of_week; }, *this);
}

domain::TimeOfDay RosterSessionKey::start() const {
  return std::visit([](const auto& key) { return key.start; }, *this);
}

const domain::EntityId& RosterSessionKey::subject_id() const {
  // The spelled-out return type matters: without it the lambda would return a copy, and this
  // method a reference to a destroyed temporary. The reference is valid as long as the key lives
  // and is not reassigned.
  return std::visit([](const auto& key) -> const domain::EntityId& { return key.subject_id; },
                    *this);
}

const json::TaggedUnion<RosterSessionKey>& RosterSessionKey::table() {
  using json::required;
  // Built once, on first use. The "kind" member tells the alternatives apart when reading, and the
  // closing `accept_index_tags` also admits the alternative's position in place of its name.
  static const auto table =
      json::TaggedUnion<RosterSessionKey>("RosterSessionKey", "kind")
          .record<AssignmentKey>(
              "assignment", "Assignment",
              {
                  required("classGroupId", &AssignmentKey::class_group_id, domain::read_entity_id,
                           domain::write_entity_id),
                  required("subjectId", &AssignmentKey::subject_id, domain::read_entity_id,
                           domain::write_entity_id),
                  required("dayOfWeek", &AssignmentKey::day_of_week, domain::day_of_week_names(),
                           domain::write_day_of_week),
                  required("start", &AssignmentKey::start, domain::read_fractional_time,
                           domain::write_fractional_time),
              })
          .record<ElectiveSubjectKey>(
              "electiveSubject", "ElectiveSubject",
              {
                  required("blockId", &ElectiveSubjectKey::block_id, domain::read_entity_id,
                           domain::write_entity_id),
                  required("subjectId", &ElectiveSubjectKey::subject_id, domain::read_entity_id,
                           domain::write_entity_id),
                  required("dayOfWeek", &ElectiveSubjectKey::day_of_week,
                           domain::day_of_week_names(), domain::write_day_of_week),
                  required("start", &ElectiveSubjectKey::start, domain::read_fractional_time,
                           domain::write_fractional_time),
              })
          .accept_index_tags();
  return table;
}

const domain::EntityId* find_session_room(const RosterSolution& solution,
                                          const RosterSessionKey& key) {
  // With a const solution the template yields a pointer to const, so callers that only check
  // cannot change the room.
  return find_room_in(solution, key);
}

domain::EntityId* find_session_room(RosterSolution& solution, const RosterSessionKey& key) {
  // The pointer refers to an element of the solution, so use it before anything adds or removes
  // lessons there.
  return find_room_in(solution, key);
}

}  // namespace tessaryn::roster
