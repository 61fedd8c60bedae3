#pragma once

#include <string>
#include <tuple>

#include "domain/src/school/group_member.hpp"
#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/record_field.hpp"

namespace tessaryn::domain {

// `after` is taught right after `before` on the same day.
struct FollowsGroup {
  EntityId id;
  std::string name;
  FollowsMember before;
  FollowsMember after;
  // A break may lie between the two lessons.
  bool allow_break = false;

  // The stored keys, in stored order.
  static constexpr auto fields() {
    using R = FollowsGroup;
    return std::tuple{record_field("id", &R::id), record_field("name", &R::name),
                      record_field("before", &R::before), record_field("after", &R::after),
                      defaulted_field("allowBreak", &R::allow_break)};
  }

  friend bool operator==(const FollowsGroup&, const FollowsGroup&) = default;
};

}  // namespace tessaryn::domain
