/*
 * Describes an activity of teachers outside the subject lessons, together with who takes part in
 * it. Participation is either everyone or an explicit list, and a variant keeps the two from being
 * set at once.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "domain/src/subject_color/subject_code.hpp"
#include "domain/src/subject_color/subject_color.hpp"
#include "domain/src/values/complementary_scheduling.hpp"
#include "domain/src/values/entity_id.hpp"

namespace tessaryn::domain {

// Who takes part in a complementary activity: every teacher, or the listed ones.
struct ComplementaryParticipants {
  struct All {
    friend bool operator==(const All&, const All&) = default;
  };
  // An empty list is still a specific choice and does not mean every teacher. Equality follows the
  // list order, so the same teachers in another order compare unequal.
  struct Specific {
    // In the order supplied.
    std::vector<EntityId> teacher_ids;
    friend bool operator==(const Specific&, const Specific&) = default;
  };

  // All comes first, so a default-constructed value, as in a new activity, includes every teacher.
  std::variant<All, Specific> value;

  static ComplementaryParticipants all() { return {All{}}; }
  static ComplementaryParticipants specific(std::vector<EntityId> teacher_ids) {
    return {Specific{std::move(teacher_ids)}};
  }
  bool is_all() const { return std::holds_alternative<All>(value); }
  // Null when everyone takes part, so callers must test the result before reading the list.
  const Specific* as_specific() const { return std::get_if<Specific>(&value); }

  friend bool operator==(const ComplementaryParticipants&,
                         const ComplementaryParticipants&) = default;
};

struct ComplementaryActivity {
  EntityId id;
  std::string name;
  SubjectCode code;
  SubjectColor color;
  std::int32_t weekly_hours = 0;
  ComplementaryParticipants participants;
  ComplementaryScheduling scheduling = ComplementaryScheduling::Independent;
  bool counts_as_teaching_load = false;

  friend bool operator==(const ComplementaryActivity&, const ComplementaryActivity&) = default;
};

}  // namespace tessaryn::domain
