/*
 * Keeps roster_pins_, where a pin ties one lesson of a requirement or an elective block to a time
 * slot. pin_roster_slot tests a single new pin against the stored ones and reports the first rule
 * it breaks. prune_roster_pins rebuilds the whole set after other parts of the school change,
 * silently dropping pins that no longer fit. Both rely on pin_owner for the weekly limit and block
 * pattern, and on pin_class_groups to find who is occupied by a pin.
 */
#include <algorithm>
#include <map>
#include <utility>

#include "domain/src/school/block_pattern_pins.hpp"
#include "domain/src/school/school.hpp"

namespace tessaryn::domain {
namespace {

using enum DomainError::Kind;

// The requirement or elective block whose lessons a pin fixes.
GroupMember owner_of(const RosterPin& pin) {
  // A pin is either a session or an elective block slot. A null session therefore means the other
  // form is present, which is what makes the dereference after this branch valid; the same
  // reasoning recurs through the file.
  if (const RosterPin::Session* session = pin.as_session()) {
    return GroupMember::requirement(session->class_group_id, session->subject_id);
  }
  return GroupMember::elective_block(pin.as_elective_block_slot()->elective_block_id);
}

bool shares_any(const std::set<EntityId>& a, const std::set<EntityId>& b) {
  return std::ranges::any_of(a, [&b](const EntityId& id) { return b.contains(id); });
}

}  // namespace

// Yields the limits that apply to the pin's owner, or nothing if that owner no longer exists. The
// pattern is a pointer into the requirement or block itself, so the result must not be kept across
// a change to either.
std::optional<School::PinOwner> School::pin_owner(const RosterPin& pin) const {
  if (const RosterPin::Session* session = pin.as_session()) {
    const WeeklySubjectRequirement* requirement =
        find_requirement(session->class_group_id, session->subject_id);
    if (requirement == nullptr) return std::nullopt;
    return PinOwner{requirement->weekly_slots_required, &requirement->block_pattern, true};
  }
  const ElectiveBlock* block = find_elective_block(pin.as_elective_block_slot()->elective_block_id);
  if (block == nullptr) return std::nullopt;
  // An elective block is held to one lesson per day only when there are enough class days to
  // spread it: with 5 class days, 4 weekly slots give true and 6 give false. A requirement, above,
  // gets true regardless.
  return PinOwner{block->weekly_slots_required, &block->block_pattern,
                  std::cmp_greater_equal(class_days(), block->weekly_slots_required)};
}

// A session occupies one class group, an elective block all of its participants. A missing block
// gives an empty set, which overlaps with nothing and so cannot cause a conflict.
std::set<EntityId> School::pin_class_groups(const RosterPin& pin) const {
  if (const RosterPin::Session* session = pin.as_session()) return {session->class_group_id};
  const ElectiveBlock* block = find_elective_block(pin.as_elective_block_slot()->elective_block_id);
  return block == nullptr ? std::set<EntityId>{} : block->participating_class_group_ids;
}

std::vector<EntityId> School::session_pin_slots(const EntityId& class_group_id,
                                                const EntityId& subject_id) const {
  std::vector<EntityId> slots;
  for (const RosterPin& pin : roster_pins_) {
    const RosterPin::Session* session = pin.as_session();
    if (session != nullptr && session->class_group_id == class_group_id &&
        session->subject_id == subject_id) {
      slots.push_back(session->time_slot_id);
    }
  }
  return slots;
}

std::vector<EntityId> School::elective_block_pin_slots(const EntityId& block_id) const {
  std::vector<EntityId> slots;
  for (const RosterPin& pin : roster_pins_) {
    const RosterPin::ElectiveBlockSlot* slot = pin.as_elective_block_slot();
    if (slot != nullptr && slot->elective_block_id == block_id) slots.push_back(slot->time_slot_id);
  }
  return slots;
}

DomainResult School::pin_roster_slot(const RosterPin& pin) {
  // Pinning again what is already pinned succeeds at once, without counting the pin against its
  // own owner's limit.
  if (roster_pins_.contains(pin)) return {};
  const TimeSlot* slot = find_time_slot(pin.time_slot_id());
  if (slot == nullptr) return domain_error(TimeSlotNotFound);
  if (slot->kind != SlotKind::Class) return domain_error(RosterPinSlotUnavailable);

  std::vector<EntityId> owner_slots;
  if (const RosterPin::Session* session = pin.as_session()) {
    if (find_class_group(session->class_group_id) == nullptr)
      return domain_error(ClassGroupNotFound);
    if (find_requirement(session->class_group_id, session->subject_id) == nullptr) {
      return domain_error(SubjectNotRequiredInClassGroup);
    }
    owner_slots = session_pin_slots(session->class_group_id, session->subject_id);
  } else {
    const EntityId& block_id = pin.as_elective_block_slot()->elective_block_id;
    if (find_elective_block(block_id) == nullptr) return domain_error(ElectiveBlockNotFound);
    owner_slots = elective_block_pin_slots(block_id);
  }
  // The dereference depends on the branches above, which have already returned an error if the
  // requirement or block is absent.
  const PinOwner owner = *pin_owner(pin);
  // The stored pins do not yet include this one, so equality already means full: with 3 weekly
  // slots and 3 pins, a fourth is refused.
  if (std::cmp_greater_equal(owner_slots.size(), owner.weekly_slots)) {
    return domain_error(RosterPinConflict);
  }
  // The new slot joins the list before the pattern test, which has to judge the pins as they would
  // stand afterwards.
  owner_slots.push_back(pin.time_slot_id());
  if (!pins_fit_block_pattern(schedule_, owner_slots, *owner.pattern, owner.one_lesson_per_day)) {
    return domain_error(RosterPinBlockPatternMismatch);
  }

  const std::set<EntityId> class_groups = pin_class_groups(pin);
  // One blocked participant is enough to refuse an elective block's pin, since the lesson involves
  // all of its class groups.
  for (const EntityId& class_group_id : class_groups) {
    if (is_slot_blocked(class_group_id, pin.time_slot_id())) {
      return domain_error(RosterPinSlotUnavailable);
    }
  }
  // Two pins may share a time slot if their class groups are disjoint. A session of A collides
  // with an elective block of {A, B} in the same slot, but not with one of {B, C}.
  for (const RosterPin& existing : roster_pins_) {
    if (existing.time_slot_id() == pin.time_slot_id() &&
        shares_any(pin_class_groups(existing), class_groups)) {
      return domain_error(RosterPinConflict);
    }
  }
  roster_pins_.insert(pin);
  return {};
}

void School::unpin_roster_slot(const RosterPin& pin) { roster_pins_.erase(pin); }

void School::clear_roster_pins() { roster_pins_.clear(); }

// Covers what can be decided from the pin alone: slot, owner and blocked slots. Limits, patterns
// and double booking depend on the other pins and are left to prune_roster_pins.
bool School::pin_still_valid(const RosterPin& pin) const {
  if (find_time_slot(pin.time_slot_id()) == nullptr) return false;
  if (const RosterPin::Session* session = pin.as_session()) {
    return find_requirement(session->class_group_id, session->subject_id) != nullptr &&
           !is_slot_blocked(session->class_group_id, session->time_slot_id);
  }
  const ElectiveBlock* block = find_elective_block(pin.as_elective_block_slot()->elective_block_id);
  return block != nullptr &&
         std::ranges::none_of(block->participating_class_group_ids, [&](const EntityId& id) {
           return is_slot_blocked(id, pin.time_slot_id());
         });
}

// Rebuilds the set greedily in its own sort order, so earlier pins win. If a requirement falls
// from 3 weekly slots to 2 and its three pins otherwise fit, the first two stay and the third
// goes. Call it after any change that may invalidate a pin.
void School::prune_roster_pins() {
  std::set<RosterPin> accepted;
  std::map<GroupMember, std::vector<EntityId>> accepted_slots_by_owner;
  std::set<std::pair<EntityId, EntityId>> occupied;  // (class group, time slot)
  for (const RosterPin& candidate : roster_pins_) {
    if (!pin_still_valid(candidate)) continue;
    const std::optional<PinOwner> owner = pin_owner(candidate);
    if (!owner) continue;
    // An owner's first pin creates an empty list here. The list is a reference but is updated only
    // on acceptance, so a rejected candidate uses up none of the owner's weekly slots.
    std::vector<EntityId>& owner_slots = accepted_slots_by_owner[owner_of(candidate)];
    if (std::cmp_greater_equal(owner_slots.size(), owner->weekly_slots)) continue;
    std::vector<EntityId> with_candidate = owner_slots;
    with_candidate.push_back(candidate.time_slot_id());
    if (!pins_fit_block_pattern(schedule_, with_candidate, *owner->pattern,
                                owner->one_lesson_per_day)) {
      continue;
    }
    const std::set<EntityId> class_groups = pin_class_groups(candidate);
    // Tested for all class groups before any is marked occupied, so a rejected elective block does
    // not reserve slots for part of its participants.
    const bool double_booked = std::ranges::any_of(class_groups, [&](const EntityId& id) {
      return occupied.contains({id, candidate.time_slot_id()});
    });
    if (double_booked) continue;
    for (const EntityId& id : class_groups) occupied.insert({id, candidate.time_slot_id()});
    owner_slots = std::move(with_candidate);
    accepted.insert(candidate);
  }
  // Replaced only after the loop, which is still iterating over the old set until then.
  roster_pins_ = std::move(accepted);
}

}  // namespace tessaryn::domain
