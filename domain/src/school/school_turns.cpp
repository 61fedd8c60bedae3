/*
 * Keeps a school's turns: adding, renaming, removing and reordering them, each refusing bad input
 * with a domain error before it changes anything. Adding and renaming trim the name and look for a
 * duplicate before storing it. Removal also clears the turn from the schedule and from the
 * teachers' on-call counts, so neither keeps an entry for it.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "domain/src/school/collection_views.hpp"
#include "domain/src/school/name_rules.hpp"
#include "domain/src/school/school.hpp"
#include "domain/src/values/unicode_text.hpp"

namespace tessaryn::domain {

using enum DomainError::Kind;

std::int32_t School::next_turn_position() const {
  if (turns_.empty()) return 0;
  // Starting at the lowest 32-bit value lets negative positions count, and 64 bits leave room for
  // the + 1. Positions 0, 1 and 4 give 5: gaps are not filled.
  std::int64_t highest = std::numeric_limits<std::int32_t>::min();
  for (const auto& [id, turn] : turns_) highest = std::max<std::int64_t>(highest, turn.position);
  // A stored school may hold the greatest position already; the new turn then shares it.
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(highest + 1, std::numeric_limits<std::int32_t>::max()));
}

DomainResult School::add_turn(const EntityId& id, std::string_view name) {
  const std::string_view trimmed = trim_white_space(name);
  if (trimmed.empty()) return domain_error(InvalidTurnName);
  if (name_taken(turns_, trimmed)) return domain_error(DuplicatedTurnName);
  // The right side is evaluated before turns_[id] inserts, so the new entry does not count towards
  // its own position.
  turns_[id] = Turn{id, std::string(trimmed), next_turn_position()};
  return {};
}

DomainResult School::rename_turn(const EntityId& id, std::string_view name) {
  const std::string_view trimmed = trim_white_space(name);
  if (trimmed.empty()) return domain_error(InvalidTurnName);
  if (name_taken(turns_, trimmed, id)) return domain_error(DuplicatedTurnName);
  Turn* turn = find_in(turns_, id);
  if (turn == nullptr) return domain_error(TurnNotFound);
  turn->name = std::string(trimmed);
  return {};
}

DomainResult School::remove_turn(const EntityId& id) {
  if (turns_.erase(id) == 0) return domain_error(TurnNotFound);
  schedule_.clear_turn(id);
  for (auto& [teacher_id, teacher] : teachers_) teacher.on_call_by_turn.erase(id);
  return {};
}

DomainResult School::reorder_turns(const std::vector<EntityId>& ordered_ids) {
  // Both checks finish before the first position is written, so a refused list leaves the old
  // order intact.
  if (ordered_ids.size() != turns_.size()) return domain_error(TurnNotFound);
  for (const EntityId& id : ordered_ids) {
    if (!turns_.contains(id)) return domain_error(TurnNotFound);
  }
  std::int32_t position = 0;
  for (const EntityId& id : ordered_ids) turns_.at(id).position = position++;
  return {};
}

}  // namespace tessaryn::domain
