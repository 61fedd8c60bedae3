/*
 * Checks, turn by turn, whether the on-call duties that time slots ask for can be met by the
 * duties teachers are assigned. Slots that ask for teachers but have no turn give one summary
 * issue first. The rest of the input is then indexed by turn, and per turn the teachers are
 * checked one at a time before their joint supply is. The per-teacher pass produces the `covers`
 * that the joint check needs, so it has to run first.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "application/src/validation/saturating_count.hpp"
#include "application/src/validation/validation_rules.hpp"

namespace tessaryn::application {

using domain::EntityId;

namespace {

struct OnCallTeacher {
  EntityId id;
  std::int32_t assigned;
};

// Sums such slots into one issue without an entity, since there is no turn to name. A slot that
// requires nobody is ignored, so an input without on-call needs stays silent.
std::optional<ValidationIssue> slots_without_turn_issue(const ValidationContext& context) {
  std::int64_t slots = 0;
  std::int64_t required = 0;
  for (const auto& slot : context.input.time_slots) {
    if (!slot.turn_id && slot.on_call_teachers_required >= 1) {
      ++slots;
      required = add_saturating(required, slot.on_call_teachers_required);
    }
  }
  if (slots == 0) return std::nullopt;
  ValidationIssue issue = make_issue("VALIDATION_ON_CALL_SLOTS_WITHOUT_TURN", std::nullopt);
  add_count(issue, "slots", slots);
  add_count(issue, "required", required);
  return issue;
}

// The first k (the whole turn first, then 1, 2, ...) at which the k neediest slots need more
// duties than the turn's teachers can give, each covering at most one slot at a time.
std::optional<ValidationIssue> undersupplied_issue(const EntityId& turn_id,
                                                   std::vector<std::int64_t> needs,
                                                   const std::vector<std::int64_t>& covers) {
  const auto n = static_cast<std::int64_t>(needs.size());
  // With the largest needs first, the sum of the first k is the most that any k slots can ask for,
  // so testing one prefix per k is enough.
  std::ranges::sort(needs, std::greater<>());
  // demand[0] stays 0, so demand[k] can be read directly as the need of the k neediest slots.
  std::vector<std::int64_t> demand(needs.size() + 1, 0);
  for (std::size_t k = 1; k <= needs.size(); ++k) {
    demand[k] = add_saturating(demand[k - 1], needs[k - 1]);
  }
  // Within k slots a teacher gives at most k duties, and never more than their cover. Needs {3, 1}
  // with covers {2, 2} pass for the whole turn (4 against 4) but fail at k = 1, where 3 are needed
  // and min(1, 2) twice gives 2.
  const auto supply = [&](std::int64_t k) {
    std::int64_t total = 0;
    for (std::int64_t cover : covers) total = add_saturating(total, std::min(k, cover));
    return total;
  };
  std::vector<std::int64_t> order{n};
  for (std::int64_t k = 1; k < n; ++k) order.push_back(k);
  for (std::int64_t k : order) {
    const std::int64_t available = supply(k);
    if (demand[static_cast<std::size_t>(k)] > available) {
      ValidationIssue issue = make_issue("VALIDATION_ON_CALL_UNDERSUPPLIED", turn_id);
      add_count(issue, "required", demand[static_cast<std::size_t>(k)]);
      add_count(issue, "available", available);
      add_count(issue, "slots", k);
      add_count(issue, "turnSlots", n);
      return issue;
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<ValidationIssue> check_on_call_coverage(const ValidationContext& context) {
  std::vector<ValidationIssue> issues;
  if (auto issue = slots_without_turn_issue(context)) issues.push_back(std::move(*issue));

  const auto& input = context.input;
  // The pointers refer to slots inside the borrowed input, which outlives this call.
  std::map<EntityId, std::vector<const optimizer::InputSlot*>> slots_of_turn;
  for (const auto& slot : input.time_slots) {
    if (slot.turn_id) slots_of_turn[*slot.turn_id].push_back(&slot);
  }
  std::map<EntityId, std::vector<OnCallTeacher>> teachers_of_turn;
  for (const auto& teacher : input.teachers) {
    for (const auto& [turn_id, count] : teacher.on_call_by_turn) {
      if (count >= 1) teachers_of_turn[turn_id].push_back({teacher.id, count});
    }
  }
  optimizer::SlotIdSet blocked;
  for (const auto& avoidance : input.teacher_slot_avoidances) {
    if (avoidance.level == domain::TeacherSlotAvoidanceLevel::Blocked) {
      blocked.emplace(avoidance.slot, avoidance.teacher_id);
    }
  }
  // The union matters: a turn with teachers but no slots must still report their assignments, and
  // a turn with slots but no teachers must still report its shortage.
  std::set<EntityId> turns;
  for (const auto& [turn_id, slots] : slots_of_turn) turns.insert(turn_id);
  for (const auto& [turn_id, teachers] : teachers_of_turn) turns.insert(turn_id);

  static const std::vector<const optimizer::InputSlot*> kNoSlots;
  static const std::vector<OnCallTeacher> kNoTeachers;
  for (const EntityId& turn_id : turns) {
    const auto slots_found = slots_of_turn.find(turn_id);
    const auto& slots = slots_found == slots_of_turn.end() ? kNoSlots : slots_found->second;
    const auto teachers_found = teachers_of_turn.find(turn_id);
    const auto& teachers =
        teachers_found == teachers_of_turn.end() ? kNoTeachers : teachers_found->second;
    const auto n = static_cast<std::int64_t>(slots.size());

    std::vector<std::int64_t> covers;
    for (const OnCallTeacher& teacher : teachers) {
      const auto open = std::ranges::count_if(slots, [&](const auto* slot) {
        return !blocked.contains({*slot, teacher.id});
      });
      // Having more duties than the turn has slots takes precedence, so a teacher gets at most one
      // issue per turn. In a turn of 4 slots, 5 duties land here; 3 duties with 2 slots blocked go
      // to the branch below, with available 2 and blocked 2.
      if (teacher.assigned > n) {
        ValidationIssue issue = make_issue("VALIDATION_ON_CALL_EXCEEDS_TURN_SLOTS", teacher.id);
        issue.add_id_param("turnId", turn_id);
        add_count(issue, "assigned", teacher.assigned);
        add_count(issue, "slots", n);
        issues.push_back(std::move(issue));
      } else if (open < teacher.assigned) {
        ValidationIssue issue = make_issue("VALIDATION_ON_CALL_BLOCKED_IN_TURN", teacher.id);
        issue.add_id_param("turnId", turn_id);
        add_count(issue, "assigned", teacher.assigned);
        add_count(issue, "available", open);
        add_count(issue, "blocked", n - open);
        issues.push_back(std::move(issue));
      }
      // A teacher reported above still counts, but just for the duties they can really take.
      covers.push_back(std::min<std::int64_t>(open, teacher.assigned));
    }
    // Without slots there is no demand to compare.
    if (n == 0) continue;
    std::vector<std::int64_t> needs;
    // A negative requirement counts as 0, so it cannot lower the demand of the other slots.
    for (const auto* slot : slots) needs.push_back(std::max(slot->on_call_teachers_required, 0));
    if (auto issue = undersupplied_issue(turn_id, std::move(needs), covers)) {
      issues.push_back(std::move(*issue));
    }
  }
  return issues;
}

}  // namespace tessaryn::application
