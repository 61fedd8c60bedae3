#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "domain/src/values/day_of_week.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/time_of_day.hpp"
#include "roster/src/results/roster_solution.hpp"

// The lookups that resolving, applying and judging an edit share, so that all three find the
// same sessions.
namespace tessaryn::roster {

inline bool lists_teacher(const std::vector<domain::EntityId>& teacher_ids,
                          const domain::EntityId& teacher_id) {
  return std::find(teacher_ids.begin(), teacher_ids.end(), teacher_id) != teacher_ids.end();
}

// The position of the first on-call session of the slot (day and exact start).
inline std::optional<std::size_t> first_on_call_session(const RosterSolution& solution,
                                                        domain::DayOfWeek day,
                                                        domain::TimeOfDay start) {
  for (std::size_t i = 0; i < solution.on_call_sessions.size(); ++i) {
    if (solution.on_call_sessions[i].slot.starts_at(day, start)) return i;
  }
  return std::nullopt;
}

// The position of the first session of the activity in the slot that lists the teacher.
inline std::optional<std::size_t> complementary_session_of(const RosterSolution& solution,
                                                           const domain::EntityId& activity_id,
                                                           domain::DayOfWeek day,
                                                           domain::TimeOfDay start,
                                                           const domain::EntityId& teacher_id) {
  for (std::size_t i = 0; i < solution.complementary_sessions.size(); ++i) {
    const RosteredComplementarySession& session = solution.complementary_sessions[i];
    if (session.activity_id == activity_id && session.slot.starts_at(day, start) &&
        lists_teacher(session.teacher_ids, teacher_id)) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace tessaryn::roster
