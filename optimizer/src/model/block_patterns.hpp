#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "cp_sat/src/model/linear_expr.hpp"
#include "cp_sat/src/model/model_builder.hpp"
#include "optimizer/src/input/optimizer_input.hpp"
#include "optimizer/src/model/build_stop.hpp"
#include "optimizer/src/model/day_index.hpp"
#include "optimizer/src/model/timetable_vars.hpp"

namespace tessaryn::optimizer {

// A lesson series' placement literals per slot.
using SeriesLiterals = SlotMap<std::vector<Literal>>;

// Every lesson placement of each requirement under its slot, in placement order, found in one
// pass over the placements.
class RequirementSeries {
 public:
  RequirementSeries() = default;  // of no placement
  explicit RequirementSeries(const std::vector<LessonPlacement>& placements);
  // The requirement's placements; empty for one that has none.
  const SeriesLiterals& of(const EntityId& class_group_id, const EntityId& subject_id) const;

 private:
  std::map<std::pair<EntityId, EntityId>, SeriesLiterals> series_;
};

// Whether any rule reads a requirement's whole series: fixed blocks, simultaneous or follows
// groups.
bool reads_requirement_series(const OptimizerInput& input);

// The series in unbroken runs of the listed lengths, at most one run a day, each length at
// most as often as listed. Per day a start variable per period and a variable per length the
// day's run may have, each set by the placements alone: the rows grow with the periods of a
// day, not with their cube.
void add_fixed_block_runs(cp_sat::ModelBuilder& model, const DayIndex& days,
                          const SeriesLiterals& series,
                          std::span<const std::uint8_t> block_lengths);

// The wish for free days between blocks: one violation variable per spacing level, priced at
// `weight` in `objective`.
void add_gap_day_penalty(cp_sat::ModelBuilder& model, const DayIndex& days,
                         const SeriesLiterals& series, std::size_t block_count,
                         std::span<const std::uint8_t> free_days, std::int64_t weight,
                         cp_sat::LinearExpr& objective);

// False when `stopped` ended it part-way.
bool add_requirement_block_patterns(cp_sat::ModelBuilder& model, const OptimizerInput& input,
                                    const TimetableVars& vars, const RequirementSeries& series,
                                    std::int64_t weight, cp_sat::LinearExpr& objective,
                                    const BuildStop& stopped);
void add_elective_block_patterns(cp_sat::ModelBuilder& model, const OptimizerInput& input,
                                 const TimetableVars& vars, std::int64_t weight,
                                 cp_sat::LinearExpr& objective);

}  // namespace tessaryn::optimizer
