/*
 * Flattens a model's linear and at-most-one constraints into consecutive rows of merged terms,
 * then indexes the same terms by variable. read() feeds each constraint through add_term() and
 * closes it with end_row(), which appends the terms, the bounds and the next start offset
 * together. transpose() runs afterwards on whatever rows were read, so the two layouts agree even
 * after an early stop.
 */
#include "cp_sat/src/engine/linear_rows.hpp"

#include <algorithm>

#include "cp_sat/src/engine/engine_common.hpp"

namespace tessaryn::cp_sat::engine {

LinearRows::LinearRows(const CpModelProto& model, const std::atomic<bool>* stop,
                       ObjectiveRow objective)
    : variables_(model.variables_size()) {
  read(model, stop, objective);
  columns_ = transpose();
}

void LinearRows::read(const CpModelProto& model, const std::atomic<bool>* stop,
                      ObjectiveRow objective) {
  const bool with_objective = objective == ObjectiveRow::kLast && model.has_objective();
  // An upper bound for the reservation, since merging can only reduce the number of terms.
  std::size_t terms = with_objective ? static_cast<std::size_t>(model.objective().vars_size()) : 0;
  for (const ConstraintProto& constraint : model.constraints()) {
    terms += static_cast<std::size_t>(constraint.linear().vars_size() +
                                      constraint.at_most_one().literals_size());
  }
  terms_.reserve(terms);
  // One dense scratch array serves every row; end_row() zeroes just the entries it touched, so a
  // short row stays cheap in a large model.
  RowBuilder row{std::vector<Int128>(static_cast<std::size_t>(variables_), 0), {}};
  const std::size_t row_count = static_cast<std::size_t>(model.constraints_size()) + 1;
  start_.reserve(row_count + 1);
  lo_.reserve(row_count);
  hi_.reserve(row_count);
  row_constraint_.reserve(row_count);
  start_.push_back(0);
  for (int index = 0; index < model.constraints_size(); ++index) {
    // Leaves `every_constraint_read_` false and the objective row unset, which tells readers that
    // the rows are partial.
    if (index % kConstraintsBetweenStopChecks == 0 && stop != nullptr && stop->load()) return;
    const ConstraintProto& constraint = model.constraints(index);
    if (constraint.has_linear()) {
      const LinearConstraintProto& linear = constraint.linear();
      for (int term = 0; term < linear.vars_size(); ++term) {
        add_term(row, linear.vars(term), linear.coeffs(term));
      }
      end_row(row, linear.domain(0), linear.domain(1));
      row_constraint_.push_back(index);
    } else if (constraint.has_at_most_one()) {
      // not x is 1 - x: the constant moves to the bound.
      Int128 constant = 0;
      for (std::int32_t literal : constraint.at_most_one().literals()) {
        if (literal >= 0) {
          add_term(row, literal, 1);
        } else {
          add_term(row, ~literal, -1);
          constant += 1;
        }
      }
      // For x, not y and not z the constant is 2, giving x - y - z <= -1.
      end_row(row, INT64_MIN, 1 - constant);
      row_constraint_.push_back(index);
    }
  }
  every_constraint_read_ = true;
  if (!with_objective) return;
  const CpObjectiveProto& cost = model.objective();
  for (int term = 0; term < cost.vars_size(); ++term) {
    add_term(row, cost.vars(term), cost.coeffs(term));
  }
  const bool bounded = !cost.domain().empty();
  // Taken before end_row() adds the row, so the count is the index that the row is about to get.
  objective_row_ = rows();
  end_row(row, bounded ? Int128{cost.domain(0)} : Int128{INT64_MIN},
          bounded ? Int128{cost.domain(1)} : Int128{INT64_MAX});
}

// A counting sort: counts per variable, shifted by one, become offsets by a running sum. Counts of
// 2, 0 and 1 give starts 0, 2, 2, 3. Filling in ascending row order keeps each variable's entries
// sorted by row.
RowColumns LinearRows::transpose() const {
  RowColumns columns;
  const auto variables = static_cast<std::size_t>(variables_);
  columns.start.assign(variables + 1, 0);
  for (const RowTerm& term : terms_) ++columns.start[static_cast<std::size_t>(term.var) + 1];
  for (std::size_t var = 0; var < variables; ++var) columns.start[var + 1] += columns.start[var];
  columns.entries.resize(terms_.size());
  std::vector<std::int32_t> fill(columns.start.begin(), columns.start.end() - 1);
  for (std::int32_t row = 0; row < rows(); ++row) {
    for (std::int32_t term = begin(row); term < end(row); ++term) {
      const RowTerm& entry = terms_[static_cast<std::size_t>(term)];
      columns.entries[static_cast<std::size_t>(fill[static_cast<std::size_t>(entry.var)]++)] = {
          row, entry.coeff};
    }
  }
  return columns;
}

void LinearRows::add_term(RowBuilder& row, std::int32_t var, std::int64_t coeff) {
  Int128& merged = row.merged_coeff[static_cast<std::size_t>(var)];
  // Zero doubles as "not listed yet", so coefficients 2, -2, 3 list the variable twice. end_row()
  // still emits one term of 3, because its first visit resets the sum.
  if (merged == 0) row.vars.push_back(var);
  merged += coeff;
}

void LinearRows::end_row(RowBuilder& row, Int128 lo, Int128 hi) {
  for (std::int32_t var : row.vars) {
    Int128& merged = row.merged_coeff[static_cast<std::size_t>(var)];
    if (merged != 0) {
      const Int128 kept = std::clamp<Int128>(merged, INT64_MIN, INT64_MAX);
      // Stays set once any row had to be clamped.
      too_wide_ = too_wide_ || kept != merged;
      terms_.push_back({var, static_cast<std::int64_t>(kept)});
    }
    merged = 0;
  }
  row.vars.clear();
  // Done even for a row whose terms all cancelled, so bounds and offsets stay aligned.
  lo_.push_back(lo);
  hi_.push_back(hi);
  start_.push_back(static_cast<std::int32_t>(terms_.size()));
}

}  // namespace tessaryn::cp_sat::engine
