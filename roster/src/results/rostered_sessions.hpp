/*
 * Describes the lessons, elective sessions, on-call duties and complementary sessions of a roster
 * as plain value records that can be compared and written as JSON. The slot a session takes place
 * in is stored inside the record by value, so later changes to the school's bell schedule do not
 * reach it. The JSON layout of a record lives in its static table(), and the write_json_value
 * overloads at the end only forward to that table. They stand in the records' own namespace, where
 * argument-dependent lookup can find them.
 */
#pragma once

#include <optional>
#include <vector>

#include "domain/src/values/entity_id.hpp"
#include "json/src/error.hpp"
#include "json/src/record_table.hpp"
#include "json/src/value.hpp"
#include "json/src/writer.hpp"
#include "roster/src/results/rostering_slot.hpp"

// The placed sessions of a roster.
namespace tessaryn::roster {

// One placed weekly lesson of a class group's subject requirement.
struct RosteredAssignment {
  domain::EntityId class_group_id;
  domain::EntityId subject_id;
  domain::EntityId teacher_id;
  // Empty when the lesson has one teacher. The edit warnings treat a co-teacher as busy in the
  // slot just like the lead teacher.
  std::optional<domain::EntityId> co_teacher_id;
  domain::EntityId room_id;
  RosteringSlot slot;

  static const json::RecordTable<RosteredAssignment>& table();

  friend bool operator==(const RosteredAssignment&, const RosteredAssignment&) = default;
};

// One subject's lesson inside a session of an elective block.
struct RosteredElectiveSubjectSession {
  // Has no slot of its own: the day and time are those of the enclosing RosteredElectiveSession,
  // so a search by time tests the session first and then walks its subjects.
  domain::EntityId subject_id;
  domain::EntityId teacher_id;
  std::optional<domain::EntityId> co_teacher_id;
  domain::EntityId room_id;

  static const json::RecordTable<RosteredElectiveSubjectSession>& table();

  friend bool operator==(const RosteredElectiveSubjectSession&,
                         const RosteredElectiveSubjectSession&) = default;
};

// One placed weekly session of an elective block: all its subjects run in parallel.
struct RosteredElectiveSession {
  domain::EntityId block_id;
  RosteringSlot slot;
  std::vector<domain::EntityId> participating_class_group_ids;
  std::vector<RosteredElectiveSubjectSession> subject_sessions;

  static const json::RecordTable<RosteredElectiveSession>& table();

  // Equality compares the vectors element by element, so the same class groups or subjects in
  // another order make a different session.
  friend bool operator==(const RosteredElectiveSession&, const RosteredElectiveSession&) = default;
};

// The on-call duty of one slot.
struct RosteredOnCallSession {
  RosteringSlot slot;
  // The length of this list is the cover that the edit warnings compare with
  // slot.on_call_teachers_required.
  std::vector<domain::EntityId> teacher_ids;

  static const json::RecordTable<RosteredOnCallSession>& table();

  friend bool operator==(const RosteredOnCallSession&, const RosteredOnCallSession&) = default;
};

// One placed session of a complementary activity.
struct RosteredComplementarySession {
  domain::EntityId activity_id;
  RosteringSlot slot;
  std::vector<domain::EntityId> teacher_ids;

  static const json::RecordTable<RosteredComplementarySession>& table();

  friend bool operator==(const RosteredComplementarySession&,
                         const RosteredComplementarySession&) = default;
};

inline void write_json_value(json::Writer& writer, const RosteredAssignment& record) {
  RosteredAssignment::table().write(writer, record);
}
inline void write_json_value(json::Writer& writer, const RosteredElectiveSubjectSession& record) {
  RosteredElectiveSubjectSession::table().write(writer, record);
}
inline void write_json_value(json::Writer& writer, const RosteredElectiveSession& record) {
  RosteredElectiveSession::table().write(writer, record);
}
inline void write_json_value(json::Writer& writer, const RosteredOnCallSession& record) {
  RosteredOnCallSession::table().write(writer, record);
}
inline void write_json_value(json::Writer& writer, const RosteredComplementarySession& record) {
  RosteredComplementarySession::table().write(writer, record);
}

}  // namespace tessaryn::roster
