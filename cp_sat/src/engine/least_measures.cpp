/*
 * Moves the variables of a solution toward the ends of their domains that the objective prefers,
 * until none can go further. The constructor decides whether the rows can be relied on and records
 * each variable's domain ends and direction. apply() then works through waves of variables, asking
 * target() how far each may go and queueing the neighbours of those that moved. It sees the
 * solution only through MovableSolution, so a caller with its own activities can be moved in
 * place, while a plain vector is wrapped in AssignmentActivities first.
 */
#include "cp_sat/src/engine/least_measures.hpp"

#include <algorithm>
#include <cstdint>

#include "cp_sat/src/engine/linear_rows.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

// The extreme 64-bit values mean that a row has no bound on that side, as in the lower bound of an
// at-most-one row.
bool has_lower_bound(Int128 bound) { return bound > INT64_MIN; }
bool has_upper_bound(Int128 bound) { return bound < INT64_MAX; }

// A full assignment with the activities of every constraint row.
class AssignmentActivities final : public MovableSolution {
 public:
  // Keeps a reference to `values`, so moves write into the caller's vector. Activities are summed
  // once here and then only adjusted.
  AssignmentActivities(const LinearRows& rows, std::vector<std::int64_t>& values)
      : rows_(rows), values_(values), activity_(static_cast<std::size_t>(rows.constraint_rows())) {
    for (std::int32_t row = 0; row < rows.constraint_rows(); ++row) {
      activity_[static_cast<std::size_t>(row)] = rows.activity(row, values);
    }
  }

  std::int64_t value(std::int32_t var) const override {
    return values_[static_cast<std::size_t>(var)];
  }
  Int128 activity(std::int32_t row) const override {
    return activity_[static_cast<std::size_t>(row)];
  }
  void move(std::int32_t var, std::int64_t value) override {
    std::int64_t& current = values_[static_cast<std::size_t>(var)];
    const Int128 change = Int128{value} - current;
    current = value;
    for (const RowColumns::Entry& entry : rows_.columns().of(var)) {
      // The objective's row, when the rows include it, has no slot in `activity_`.
      if (entry.row < rows_.constraint_rows()) {
        activity_[static_cast<std::size_t>(entry.row)] += entry.coeff * change;
      }
    }
  }

 private:
  const LinearRows& rows_;
  std::vector<std::int64_t>& values_;
  std::vector<Int128> activity_;
};

}  // namespace

LeastMeasures::LeastMeasures(const CpModelProto& model, const LinearRows& rows) : rows_(rows) {
  // A constraint that was not read could be broken unnoticed, and clamped coefficients give wrong
  // limits. Each early return leaves `usable_` false, which makes apply() do nothing.
  if (!rows.every_constraint_read() || rows.too_wide() ||
      model.variables_size() != rows.variables()) {
    return;
  }
  // A bounded objective is a rule of its own, which moves that lower it could break.
  if (model.has_objective() && !model.objective().domain().empty()) return;
  lo_.reserve(static_cast<std::size_t>(model.variables_size()));
  hi_.reserve(static_cast<std::size_t>(model.variables_size()));
  for (const IntegerVariableProto& variable : model.variables()) {
    lo_.push_back(variable.domain(0));
    hi_.push_back(variable.domain(1));
  }
  upward_.assign(lo_.size(), false);
  if (model.has_objective()) {
    // Merged per variable, as the rows merge a constraint's terms.
    std::vector<Int128> weight(lo_.size(), 0);
    const CpObjectiveProto& objective = model.objective();
    for (int term = 0; term < objective.vars_size(); ++term) {
      weight[static_cast<std::size_t>(objective.vars(term))] += objective.coeffs(term);
    }
    // Terms of +2 and -5 on one variable sum to -3, so it goes up; a sum of zero goes down.
    for (std::size_t var = 0; var < lo_.size(); ++var) upward_[var] = weight[var] < 0;
  }
  usable_ = true;
}

// Starts at the preferred end of the domain and pulls back for each row that limits the move. With
// 2y - x >= 0, x = 5 and y = 4 going down, the activity is 3, the rest without y is -5 and the
// room is 5, so y stops at ceil(5 / 2) = 3.
std::int64_t LeastMeasures::target(const MovableSolution& solution, std::int32_t var) const {
  const auto index = static_cast<std::size_t>(var);
  const Int128 current = solution.value(var);
  const bool upward = upward_[index];
  Int128 best = upward ? hi_[index] : lo_[index];
  for (const RowColumns::Entry& entry : rows_.columns().of(var)) {
    if (entry.row >= rows_.constraint_rows()) continue;
    const Int128 coeff = entry.coeff;
    const Int128 rest = solution.activity(entry.row) - coeff * current;
    const Int128 lo = rows_.lo(entry.row);
    const Int128 hi = rows_.hi(entry.row);
    // The bound that a move this way runs into: the lower one when the move lowers the row.
    const bool lowers_row = (coeff > 0) != upward;
    if (lowers_row ? !has_lower_bound(lo) : !has_upper_bound(hi)) continue;
    const Int128 room = (lowers_row ? lo : hi) - rest;
    // Rounds toward the side where the row still holds; this also fits a negative coefficient,
    // where dividing turns the inequality round.
    best = upward ? std::min(best, floor_div(room, coeff)) : std::max(best, ceil_div(room, coeff));
  }
  // A row that does not hold keeps the value where it is.
  best = upward ? std::max(best, current) : std::min(best, current);
  // Either the current value or one between it and the domain's end, so it fits 64 bits.
  return static_cast<std::int64_t>(best);
}

// Ends because each move goes strictly toward one end of a finite domain.
bool LeastMeasures::apply(MovableSolution& solution) const {
  if (!usable_) return false;
  const auto variables = static_cast<std::int32_t>(lo_.size());
  const auto at_end = [&](std::int32_t var) {
    const auto index = static_cast<std::size_t>(var);
    return solution.value(var) == (upward_[index] ? hi_[index] : lo_[index]);
  };
  // In waves, first in first out: a measure built on others waits until they have moved.
  std::vector<std::int32_t> wave;
  std::vector<std::int32_t> following;
  std::vector<bool> queued(lo_.size(), false);
  const auto enqueue = [&](std::int32_t var) {
    if (queued[static_cast<std::size_t>(var)] || at_end(var)) return;
    queued[static_cast<std::size_t>(var)] = true;
    following.push_back(var);
  };
  for (std::int32_t var = 0; var < variables; ++var) enqueue(var);
  bool moved = false;
  while (!following.empty()) {
    wave.swap(following);
    following.clear();
    for (const std::int32_t var : wave) {
      // Cleared before the move, so that a later change can queue the variable again. One still
      // waiting in this wave is not queued twice; it will see the latest activities when its turn
      // comes.
      queued[static_cast<std::size_t>(var)] = false;
      const std::int64_t value = target(solution, var);
      if (value == solution.value(var)) continue;
      solution.move(var, value);
      moved = true;
      for (const RowColumns::Entry& entry : rows_.columns().of(var)) {
        if (entry.row >= rows_.constraint_rows()) continue;
        // The move changed this row's activity, which may give room to the other variables in it.
        for (std::int32_t term = rows_.begin(entry.row); term < rows_.end(entry.row); ++term) {
          enqueue(rows_.var(term));
        }
      }
    }
  }
  return moved;
}

bool LeastMeasures::apply(std::vector<std::int64_t>& values) const {
  if (!usable_ || values.size() != lo_.size()) return false;
  AssignmentActivities solution(rows_, values);
  return apply(solution);
}

}  // namespace tessaryn::cp_sat::engine
