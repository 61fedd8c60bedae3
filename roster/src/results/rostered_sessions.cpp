/*
 * Defines the JSON form of the placed sessions: class-group lessons, elective sessions with their
 * subject lessons, on-call duty and complementary activities. Each type has one table, built on
 * first use and then shared, and tables nest by reference to one another, so asking for an outer
 * table also builds the inner ones it needs. The roster's table uses four of them as list
 * elements.
 */
#include "roster/src/results/rostered_sessions.hpp"

#include "domain/src/stored/stored_choices.hpp"
#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "json/src/value_readers.hpp"

namespace tessaryn::roster {

using json::optional;
using json::required;

const json::RecordTable<RosteredAssignment>& RosteredAssignment::table() {
  using A = RosteredAssignment;
  // The co-teacher is the one field that may be missing; a lesson without a class group, subject,
  // teacher, room or slot is refused.
  static const json::RecordTable<A> table(
      "RosteredAssignment",
      {
          required("classGroupId", &A::class_group_id, domain::read_entity_id,
                   domain::write_entity_id),
          required("subjectId", &A::subject_id, domain::read_entity_id, domain::write_entity_id),
          required("teacherId", &A::teacher_id, domain::read_entity_id, domain::write_entity_id),
          optional("coTeacherId", &A::co_teacher_id, domain::read_entity_id,
                   domain::write_entity_id),
          required("roomId", &A::room_id, domain::read_entity_id, domain::write_entity_id),
          required("slot", &A::slot, RosteringSlot::table()),
      });
  return table;
}

const json::RecordTable<RosteredElectiveSubjectSession>& RosteredElectiveSubjectSession::table() {
  using S = RosteredElectiveSubjectSession;
  // There is no slot here: a subject lesson takes place in the slot of the elective session that
  // contains it, so it cannot be placed in time on its own.
  static const json::RecordTable<S> table(
      "RosteredElectiveSubjectSession",
      {
          required("subjectId", &S::subject_id, domain::read_entity_id, domain::write_entity_id),
          required("teacherId", &S::teacher_id, domain::read_entity_id, domain::write_entity_id),
          optional("coTeacherId", &S::co_teacher_id, domain::read_entity_id,
                   domain::write_entity_id),
          required("roomId", &S::room_id, domain::read_entity_id, domain::write_entity_id),
      });
  return table;
}

const json::RecordTable<RosteredElectiveSession>& RosteredElectiveSession::table() {
  using S = RosteredElectiveSession;
  // The slot and the participating class groups are stored once for the whole session, and the
  // subject lessons inside it differ by subject, teachers and room. Both lists must be present.
  static const json::RecordTable<S> table(
      "RosteredElectiveSession",
      {
          required("blockId", &S::block_id, domain::read_entity_id, domain::write_entity_id),
          required("slot", &S::slot, RosteringSlot::table()),
          required("participatingClassGroupIds", &S::participating_class_group_ids,
                   domain::read_entity_ids, domain::write_entity_ids),
          required("subjectSessions", &S::subject_sessions,
                   json::list_of(RosteredElectiveSubjectSession::table())),
      });
  return table;
}

const json::RecordTable<RosteredOnCallSession>& RosteredOnCallSession::table() {
  using S = RosteredOnCallSession;
  // On-call duty carries no room or subject, just a slot and the teachers covering it.
  static const json::RecordTable<S> table(
      "RosteredOnCallSession", {
                                   required("slot", &S::slot, RosteringSlot::table()),
                                   required("teacherIds", &S::teacher_ids, domain::read_entity_ids,
                                            domain::write_entity_ids),
                               });
  return table;
}

const json::RecordTable<RosteredComplementarySession>& RosteredComplementarySession::table() {
  using S = RosteredComplementarySession;
  // Teachers are a list here, unlike the teacher and optional co-teacher of a lesson, so the
  // number of them is not fixed by the format.
  static const json::RecordTable<S> table(
      "RosteredComplementarySession",
      {
          required("activityId", &S::activity_id, domain::read_entity_id, domain::write_entity_id),
          required("slot", &S::slot, RosteringSlot::table()),
          required("teacherIds", &S::teacher_ids, domain::read_entity_ids,
                   domain::write_entity_ids),
      });
  return table;
}

}  // namespace tessaryn::roster
