#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "cp_sat/src/model/linear_expr.hpp"
#include "cp_sat/src/model/model_builder.hpp"
#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/model/day_index.hpp"
#include "optimizer/src/model/timetable_vars.hpp"

namespace tessaryn::optimizer {

// A lesson series' placement literals per slot.
using SeriesLiterals = SlotMap<std::vector<Literal>>;

// Every lesson placement of the requirement under its slot, in placement order.
SeriesLiterals requirement_literals_by_slot(const std::vector<LessonPlacement>& placements,
                                            const EntityId& class_group_id,
                                            const EntityId& subject_id);

// The series in unbroken runs of the listed lengths, at most one run a day, each length at
// most as often as listed.
void add_fixed_block_runs(cp_sat::ModelBuilder& model, const DayIndex& days,
                          const SeriesLiterals& series,
                          std::span<const std::uint8_t> block_lengths);

// The wish for free days between blocks: one violation variable per spacing level, priced at
// `weight` in `objective`.
void add_gap_day_penalty(cp_sat::ModelBuilder& model, const DayIndex& days,
                         const SeriesLiterals& series, std::size_t block_count,
                         std::span<const std::uint8_t> free_days, std::int64_t weight,
                         cp_sat::LinearExpr& objective);

void add_requirement_block_patterns(cp_sat::ModelBuilder& model, const OptimizerInput& input,
                                    const TimetableVars& vars, std::int64_t weight,
                                    cp_sat::LinearExpr& objective);
void add_elective_block_patterns(cp_sat::ModelBuilder& model, const OptimizerInput& input,
                                 const TimetableVars& vars, std::int64_t weight,
                                 cp_sat::LinearExpr& objective);

}  // namespace tessaryn::optimizer
