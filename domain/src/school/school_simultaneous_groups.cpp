/*
 * Maintains simultaneous_groups_, whose members are requirements or elective blocks with equal
 * weekly slot counts and no class group in common. resolve_simultaneous_member turns a member into
 * those two facts, and the follows groups use it as well. check_simultaneous_members applies the
 * rules before a group is added or its members are replaced. prune_simultaneous_groups later
 * removes members whose requirement or block has disappeared, and groups left too small.
 */
#include <algorithm>

#include "domain/src/school/collection_views.hpp"
#include "domain/src/school/name_rules.hpp"
#include "domain/src/school/school.hpp"

namespace tessaryn::domain {

using enum DomainError::Kind;

// Looks the member up in the current data at each call, so the result reflects the requirements
// and blocks as they are now. An elective block brings in all its participating class groups, a
// requirement just its own. The error tells whether the block, the class group or the subject
// requirement was missing.
std::expected<ResolvedMember, DomainError> School::resolve_simultaneous_member(
    const SimultaneousMember& member) const {
  if (const GroupMember::ElectiveBlock* member_block = member.as_elective_block()) {
    const ElectiveBlock* block = find_elective_block(member_block->block_id);
    if (block == nullptr) return domain_error(ElectiveBlockNotFound);
    return ResolvedMember{
        block->weekly_slots_required,
        {block->participating_class_group_ids.begin(), block->participating_class_group_ids.end()}};
  }
  const GroupMember::Requirement& member_requirement = *member.as_requirement();
  const ClassGroup* class_group = find_class_group(member_requirement.class_group_id);
  if (class_group == nullptr) return domain_error(ClassGroupNotFound);
  const WeeklySubjectRequirement* requirement =
      class_group->find_requirement(member_requirement.subject_id);
  if (requirement == nullptr) return domain_error(SubjectNotRequiredInClassGroup);
  return ResolvedMember{requirement->weekly_slots_required, {class_group->id}};
}

// The first match is the answer, because check_simultaneous_members refuses a member that another
// group already holds. Returns null when no group has it; the pointer refers to the stored group
// and dies with it.
const SimultaneousGroup* School::simultaneous_group_containing(
    const SimultaneousMember& member) const {
  for (const auto& [id, group] : simultaneous_groups_) {
    if (std::ranges::find(group.members, member) != group.members.end()) return &group;
  }
  return nullptr;
}

// Walks the members in order and stops at the first broken rule. replaced_group names the group
// being edited, or is empty for a new one.
DomainResult School::check_simultaneous_members(
    const std::vector<SimultaneousMember>& members,
    const std::optional<EntityId>& replaced_group) const {
  if (members.size() < 2) return domain_error(SimultaneousGroupRequiresTwoMembers);
  std::set<EntityId> involved_class_groups;
  std::optional<std::int32_t> previous_weekly_slots;
  for (auto member = members.begin(); member != members.end(); ++member) {
    // The search ends just before the current member, so a hit is an earlier copy. In [X, Y, X]
    // the third member finds the first.
    if (std::find(members.begin(), member, *member) != member) {
      return domain_error(DuplicatedSimultaneousMember);
    }
    for (const auto& [id, group] : simultaneous_groups_) {
      // The group being edited is passed over, since otherwise any member it keeps would be
      // reported as already taken.
      if (replaced_group && id == *replaced_group) continue;
      if (std::ranges::find(group.members, *member) != group.members.end()) {
        return domain_error(MemberAlreadyInSimultaneousGroup);
      }
    }
    const auto resolved = resolve_simultaneous_member(*member);
    if (!resolved) return std::unexpected(resolved.error());
    // Comparing neighbours is enough to prove that all counts match: 3, 3, 4 fails at the third
    // member. The first has nothing to compare with.
    if (previous_weekly_slots && *previous_weekly_slots != resolved->weekly_slots) {
      return domain_error(SimultaneousMembersSlotCountMismatch);
    }
    previous_weekly_slots = resolved->weekly_slots;
    // Class groups of this member are compared with those of earlier members, then added to them.
    // {A}, {B, C}, {C} fails at the third member, because C would be needed in two places at once.
    for (const EntityId& class_group_id : resolved->class_group_ids) {
      if (involved_class_groups.contains(class_group_id)) {
        return domain_error(SimultaneousMembersShareClassGroup);
      }
    }
    involved_class_groups.insert(resolved->class_group_ids.begin(),
                                 resolved->class_group_ids.end());
  }
  return {};
}

DomainResult School::add_simultaneous_group(const EntityId& id, std::string name,
                                            std::vector<SimultaneousMember> members) {
  if (name_taken(simultaneous_groups_, name)) return domain_error(DuplicatedSimultaneousGroupName);
  // The members are checked while still in the parameter; they are moved into the group only once
  // accepted.
  if (auto checked = check_simultaneous_members(members, std::nullopt); !checked) return checked;
  simultaneous_groups_[id] = SimultaneousGroup{id, std::move(name), std::move(members)};
  return {};
}

DomainResult School::remove_simultaneous_group(const EntityId& id) {
  if (simultaneous_groups_.erase(id) == 0) return domain_error(SimultaneousGroupNotFound);
  return {};
}

DomainResult School::rename_simultaneous_group(const EntityId& id, std::string name) {
  if (name_taken(simultaneous_groups_, name, id)) {
    return domain_error(DuplicatedSimultaneousGroupName);
  }
  SimultaneousGroup* group = find_in(simultaneous_groups_, id);
  if (group == nullptr) return domain_error(SimultaneousGroupNotFound);
  group->name = std::move(name);
  return {};
}

DomainResult School::set_simultaneous_group_members(const EntityId& id,
                                                    std::vector<SimultaneousMember> members) {
  SimultaneousGroup* group = find_in(simultaneous_groups_, id);
  if (group == nullptr) return domain_error(SimultaneousGroupNotFound);
  // Passing id lets the group keep some of its present members while others change.
  if (auto checked = check_simultaneous_members(members, id); !checked) return checked;
  group->members = std::move(members);
  return {};
}

DomainResult School::set_simultaneous_group_pattern(const EntityId& id,
                                                    const BlockPattern& pattern) {
  const SimultaneousGroup* group = find_simultaneous_group(id);
  if (group == nullptr) return domain_error(SimultaneousGroupNotFound);
  // The setters re-check the pins, which never touches the groups, but keep a copy anyway.
  const std::vector<SimultaneousMember> members = group->members;
  // The group stores no pattern of its own. It is written to the block or requirement behind each
  // member, through the setter that fits the member's kind.
  for (const SimultaneousMember& member : members) {
    const DomainResult set =
        member.as_elective_block() != nullptr
            ? set_elective_block_block_pattern(member.as_elective_block()->block_id, pattern)
            : set_subject_requirement_block_pattern(member.as_requirement()->class_group_id,
                                                    member.as_requirement()->subject_id, pattern);
    if (!set) return set;
  }
  return {};
}

// Run after requirements or elective blocks are removed. The size is judged once the dead members
// are out: a group of three that loses one survives, a group of two that loses one is erased.
void School::prune_simultaneous_groups() {
  for (auto entry = simultaneous_groups_.begin(); entry != simultaneous_groups_.end();) {
    std::erase_if(entry->second.members, [this](const SimultaneousMember& member) {
      return !resolve_simultaneous_member(member).has_value();
    });
    // erase returns the following entry, so the loop header has no increment; advancing an erased
    // iterator would be undefined.
    entry = entry->second.members.size() < 2 ? simultaneous_groups_.erase(entry) : std::next(entry);
  }
}

}  // namespace tessaryn::domain
