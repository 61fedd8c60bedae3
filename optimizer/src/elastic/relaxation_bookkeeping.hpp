#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cp_sat/proto/cp_model.pb.h"
#include "optimizer/src/elastic/optimizer_events.hpp"
#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/model/relaxation.hpp"
#include "roster/src/repairs/roster_repair.hpp"

namespace tessaryn::optimizer {

using SolutionValues = std::span<const std::int64_t>;

inline SolutionValues solution_values(const cp_sat::CpSolverResponse& response) {
  return {response.solution().data(), static_cast<std::size_t>(response.solution().size())};
}

// Boolean kinds: the literal is true; integer kinds: the value is above 0.
bool relaxation_is_broken(const Relaxation& relaxation, SolutionValues values);
// No relaxation broken: the solution keeps every rule.
bool keeps_every_rule(const std::vector<Relaxation>& relaxations, SolutionValues values);

// "{class group}/{subject}" or "elective {block}", with "?" for a name not found.
std::string session_label(const OptimizerInput& input, LessonKind kind, const EntityId& owner_id,
                          const EntityId& subject_id);

// The kept and total counts per rule family of one solution.
ElasticSnapshot elastic_snapshot(const std::vector<Relaxation>& relaxations,
                                 const std::vector<std::vector<Literal>>& avoidance_lists,
                                 std::int32_t total_sessions, SolutionValues values,
                                 double elapsed_secs);

// One repair per broken instance in relaxation order, then one per short activity and one per
// over-booked room, each in id order.
std::vector<roster::RosterRepair> repairs_from_relaxations(
    const OptimizerInput& input, const std::vector<Relaxation>& relaxations,
    const cp_sat::CpSolverResponse& response);

}  // namespace tessaryn::optimizer
