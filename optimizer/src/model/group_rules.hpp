#pragma once

#include <optional>

#include "cp_sat/src/model/model_builder.hpp"
#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/model/block_patterns.hpp"
#include "optimizer/src/model/timetable_vars.hpp"

namespace tessaryn::optimizer {

// A group member's placement literals per slot; none for an elective block without variables.
std::optional<SeriesLiterals> member_literals_by_slot(const TimetableVars& vars,
                                                      const RequirementSeries& requirements,
                                                      const domain::GroupMember& member);

// In every Class slot each member has as many lessons as the group's first member.
void add_simultaneous_groups(cp_sat::ModelBuilder& model, const OptimizerInput& input,
                             const TimetableVars& vars, const RequirementSeries& requirements);

// The member with fewer weekly lessons is held, period by period, to runs handed over from the
// other member in the linked neighbouring period.
void add_follows_groups(cp_sat::ModelBuilder& model, const OptimizerInput& input,
                        const TimetableVars& vars, const RequirementSeries& requirements);

}  // namespace tessaryn::optimizer
