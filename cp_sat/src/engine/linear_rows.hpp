#pragma once

// The linear constraints and at-most-one lists of a model as rows lo <= sum(coeff * var) <= hi.

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cp_sat/src/engine/engine_common.hpp"

namespace tessaryn::cp_sat::engine {

// One term of a row: the variable and its coefficient there.
struct RowTerm {
  std::int32_t var;
  std::int64_t coeff;
};

// The rows of each variable, in row order: entries[start[v] .. start[v + 1]) for variable v,
// each with the row and the variable's coefficient there.
struct RowColumns {
  struct Entry {
    std::int32_t row;
    std::int64_t coeff;
  };
  std::vector<std::int32_t> start;
  std::vector<Entry> entries;

  std::span<const Entry> of(std::int32_t var) const {
    const auto first = static_cast<std::size_t>(start[static_cast<std::size_t>(var)]);
    const auto last = static_cast<std::size_t>(start[static_cast<std::size_t>(var) + 1]);
    return std::span<const Entry>(entries).subspan(first, last - first);
  }
};

// Whether the objective follows the constraints as one more row, bounded by its domain.
enum class ObjectiveRow : bool { kLeftOut, kLast };

// Every linear constraint and at-most-one list of a model as lo <= sum(coeff * var) <= hi, one
// row after the other, the terms of one variable merged (not x is 1 - x). Read once and shared
// by everything that reads rows in a solve.
class LinearRows {
 public:
  // A stop request ends the reading early, with the rows read so far (and no objective row).
  explicit LinearRows(const CpModelProto& model, const std::atomic<bool>* stop = nullptr,
                      ObjectiveRow objective = ObjectiveRow::kLeftOut);

  std::int32_t rows() const { return static_cast<std::int32_t>(lo_.size()); }
  // The rows of constraints: all but the objective's.
  std::int32_t constraint_rows() const { return objective_row_.value_or(rows()); }
  std::int32_t variables() const { return variables_; }
  std::int32_t begin(std::int32_t row) const { return start_[static_cast<std::size_t>(row)]; }
  std::int32_t end(std::int32_t row) const { return start_[static_cast<std::size_t>(row) + 1]; }
  std::int32_t var(std::int32_t term) const { return terms_[static_cast<std::size_t>(term)].var; }
  Int128 coeff(std::int32_t term) const { return terms_[static_cast<std::size_t>(term)].coeff; }
  Int128 lo(std::int32_t row) const { return lo_[static_cast<std::size_t>(row)]; }
  Int128 hi(std::int32_t row) const { return hi_[static_cast<std::size_t>(row)]; }
  // sum(coeff * value) of the row at an assignment of every variable.
  Int128 activity(std::int32_t row, std::span<const std::int64_t> values) const {
    Int128 sum = 0;
    for (std::int32_t term = begin(row); term < end(row); ++term) {
      sum += coeff(term) * values[static_cast<std::size_t>(var(term))];
    }
    return sum;
  }
  std::int64_t terms() const { return static_cast<std::int64_t>(terms_.size()); }
  // The index in the model of the constraint that a constraint row was read from.
  std::int32_t constraint_of(std::int32_t row) const {
    return row_constraint_[static_cast<std::size_t>(row)];
  }
  // Every constraint of the model was read (no stop came first): a constraint without a row
  // has no terms.
  bool every_constraint_read() const { return every_constraint_read_; }
  // The last row when the objective was asked for and read.
  std::optional<std::int32_t> objective_row() const { return objective_row_; }
  // Some merged coefficient is beyond the 64-bit range (kept clamped): the rows may not be
  // reasoned on.
  bool too_wide() const { return too_wide_; }
  // Row r's terms are row_terms()[row_starts()[r] .. row_starts()[r + 1]).
  const std::vector<std::int32_t>& row_starts() const { return start_; }
  const std::vector<RowTerm>& row_terms() const { return terms_; }
  // The transpose: the rows each variable has a term in.
  const RowColumns& columns() const { return columns_; }

 private:
  // The coefficients of the row being read, merged per variable.
  struct RowBuilder {
    std::vector<Int128> merged_coeff;  // 0 for a variable not in the row
    std::vector<std::int32_t> vars;
  };

  void read(const CpModelProto& model, const std::atomic<bool>* stop, ObjectiveRow objective);
  RowColumns transpose() const;
  static void add_term(RowBuilder& row, std::int32_t var, std::int64_t coeff);
  void end_row(RowBuilder& row, Int128 lo, Int128 hi);

  std::int32_t variables_;
  std::vector<std::int32_t> start_;
  std::vector<RowTerm> terms_;
  std::vector<Int128> lo_;
  std::vector<Int128> hi_;
  std::vector<std::int32_t> row_constraint_;  // of each constraint row
  std::optional<std::int32_t> objective_row_;
  bool every_constraint_read_ = false;
  bool too_wide_ = false;
  RowColumns columns_;
};

}  // namespace tessaryn::cp_sat::engine
