#pragma once

#include <string>

#include "domain/src/school/group_member.hpp"
#include "domain/src/values/entity_id.hpp"

namespace tessaryn::domain {

// `after` is taught right after `before` on the same day.
struct FollowsGroup {
  EntityId id;
  std::string name;
  FollowsMember before;
  FollowsMember after;
  // A break may lie between the two lessons.
  bool allow_break = false;

  friend bool operator==(const FollowsGroup&, const FollowsGroup&) = default;
};

}  // namespace tessaryn::domain
