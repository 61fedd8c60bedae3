/*
 * Maintains pairs of members, called before and after, in follows_groups_. New pairs and member
 * changes both go through check_follows_members, which resolves the two members to class groups
 * and demands at least one in common. Resolution is borrowed from resolve_simultaneous_member, so
 * a member that fails there fails here with the same error. clean_up_follows_groups runs the other
 * way round: once requirements or electives have gone, it drops the pairs that no longer resolve.
 */
#include <algorithm>

#include "domain/src/school/collection_views.hpp"
#include "domain/src/school/name_rules.hpp"
#include "domain/src/school/school.hpp"

namespace tessaryn::domain {

using enum DomainError::Kind;

// Keeps the class group ids of the resolved member and discards its weekly slot count, which plays
// no part in a follows pair.
std::expected<std::vector<EntityId>, DomainError> School::follows_member_class_groups(
    const FollowsMember& member) const {
  auto resolved = resolve_simultaneous_member(member);
  if (!resolved) return std::unexpected(resolved.error());
  return std::move(resolved->class_group_ids);
}

DomainResult School::check_follows_members(const FollowsMember& before,
                                           const FollowsMember& after) const {
  // Equality is tested before resolution, so two identical members give this error even if they
  // refer to nothing that exists.
  if (before == after) return domain_error(FollowsMembersMustDiffer);
  const auto before_groups = follows_member_class_groups(before);
  if (!before_groups) return std::unexpected(before_groups.error());
  const auto after_groups = follows_member_class_groups(after);
  if (!after_groups) return std::unexpected(after_groups.error());
  // One common class group is enough: {A, B} and {B, C} pass through B, while {A} and {C} fail.
  const bool share = std::ranges::any_of(*before_groups, [&](const EntityId& id) {
    return std::ranges::find(*after_groups, id) != after_groups->end();
  });
  if (!share) return domain_error(FollowsMembersMustShareClassGroup);
  return {};
}

DomainResult School::add_follows_group(const EntityId& id, std::string name,
                                       const FollowsMember& before, const FollowsMember& after,
                                       bool allow_break) {
  if (name_taken(follows_groups_, name)) return domain_error(DuplicatedFollowsGroupName);
  if (auto checked = check_follows_members(before, after); !checked) return checked;
  follows_groups_[id] = FollowsGroup{id, std::move(name), before, after, allow_break};
  return {};
}

DomainResult School::remove_follows_group(const EntityId& id) {
  if (follows_groups_.erase(id) == 0) return domain_error(FollowsGroupNotFound);
  return {};
}

DomainResult School::rename_follows_group(const EntityId& id, std::string name) {
  // The name is tested before the lookup, so a name held by another group is reported even when id
  // is unknown.
  if (name_taken(follows_groups_, name, id)) return domain_error(DuplicatedFollowsGroupName);
  FollowsGroup* group = find_in(follows_groups_, id);
  if (group == nullptr) return domain_error(FollowsGroupNotFound);
  group->name = std::move(name);
  return {};
}

DomainResult School::set_follows_group_members(const EntityId& id, const FollowsMember& before,
                                               const FollowsMember& after) {
  FollowsGroup* group = find_in(follows_groups_, id);
  if (group == nullptr) return domain_error(FollowsGroupNotFound);
  // Both members are checked as a pair before either is written, so a refused change leaves the
  // old pair whole.
  if (auto checked = check_follows_members(before, after); !checked) return checked;
  group->before = before;
  group->after = after;
  return {};
}

DomainResult School::set_follows_group_allow_break(const EntityId& id, bool allow_break) {
  FollowsGroup* group = find_in(follows_groups_, id);
  if (group == nullptr) return domain_error(FollowsGroupNotFound);
  group->allow_break = allow_break;
  return {};
}

void School::clean_up_follows_groups() {
  // A pair goes as soon as either side stops resolving. Resolution is the sole test made here.
  std::erase_if(follows_groups_, [this](const auto& entry) {
    return !resolve_simultaneous_member(entry.second.before) ||
           !resolve_simultaneous_member(entry.second.after);
  });
}

}  // namespace tessaryn::domain
