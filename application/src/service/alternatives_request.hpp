#pragma once

#include <memory>
#include <vector>

#include "domain/src/values/entity_id.hpp"
#include "optimizer/src/solve/cancel_token.hpp"
#include "roster/src/repairs/roster_repair.hpp"

namespace tessaryn::application {

// One exploration of alternative repair lists of a stored school, as its command asks for it.
struct AlternativesRequest {
  domain::EntityId school = {};
  // The exploration's budget, which the optimizer's time plan shares among its rounds.
  double max_seconds = 0.0;
  std::shared_ptr<optimizer::CancelToken> token = {};
};

// Each a different list of repairs that would let a roster keep every rule.
using AlternativeRepairLists = std::vector<std::vector<roster::RosterRepair>>;

}  // namespace tessaryn::application
