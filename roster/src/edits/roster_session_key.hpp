#pragma once

#include <variant>

#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/time_of_day.hpp"
#include "json/src/context.hpp"
#include "json/src/error.hpp"
#include "json/src/tagged_union.hpp"
#include "json/src/value.hpp"
#include "json/src/writer.hpp"
#include "roster/src/results/roster_solution.hpp"

namespace tessaryn::roster {

// A class group's lesson: one assignment of the roster.
struct AssignmentKey {
  domain::EntityId class_group_id;
  domain::EntityId subject_id;
  domain::DayOfWeek day_of_week = domain::DayOfWeek::Monday;
  domain::TimeOfDay start;
  friend bool operator==(const AssignmentKey&, const AssignmentKey&) = default;
};

// One subject's lesson inside a session of an elective block.
struct ElectiveSubjectKey {
  domain::EntityId block_id;
  domain::EntityId subject_id;
  domain::DayOfWeek day_of_week = domain::DayOfWeek::Monday;
  domain::TimeOfDay start;
  friend bool operator==(const ElectiveSubjectKey&, const ElectiveSubjectKey&) = default;
};

// The stored reference to one placed lesson: by what a room edit never changes (who has the
// lesson, the subject, the day and the exact start of its slot), so it stays valid however
// often rooms change hands.
struct RosterSessionKey : std::variant<AssignmentKey, ElectiveSubjectKey> {
  using variant::variant;

  domain::DayOfWeek day_of_week() const;
  domain::TimeOfDay start() const;
  const domain::EntityId& subject_id() const;

  // Tag "kind"; on the event road the tag may also be the kind's position.
  static const json::TaggedUnion<RosterSessionKey>& table();
};

inline void write_json_value(json::Writer& writer, const RosterSessionKey& key) {
  RosterSessionKey::table().write(writer, key);
}

// The room of the lesson the key names, to read or replace; null when it names none.
// An assignment key takes the first assignment of its class group, subject, day and start.
// An elective key takes the first session of its block, day and start, and in it the first
// lesson of its subject; later sessions of the same block and slot are not tried.
const domain::EntityId* find_session_room(const RosterSolution& solution,
                                          const RosterSessionKey& key);
domain::EntityId* find_session_room(RosterSolution& solution, const RosterSessionKey& key);

}  // namespace tessaryn::roster
