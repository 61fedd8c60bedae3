// The rows of a model: merged terms, the objective as the last row when asked for, and the
// columns that every technique reads the rows of a variable from.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/linear_rows.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

// x0 + 2 x1 + x0 in [0, 5]; at most one of x1, not x2; objective 3 x2 - x0 + x0 + x1 in [1, 9].
CpModelProto rows_model() {
  CpModelProto model;
  for (int var = 0; var < 3; ++var) {
    auto* domain = model.add_variables()->mutable_domain();
    domain->Add(0);
    domain->Add(1);
  }
  auto* linear = model.add_constraints()->mutable_linear();
  for (const auto& [var, coeff] : {std::pair{0, 1}, {1, 2}, {0, 1}}) {
    linear->add_vars(var);
    linear->add_coeffs(coeff);
  }
  linear->add_domain(0);
  linear->add_domain(5);
  model.add_constraints();  // an empty constraint is no row
  auto* at_most_one = model.add_constraints()->mutable_at_most_one();
  at_most_one->add_literals(1);
  at_most_one->add_literals(~2);
  auto* objective = model.mutable_objective();
  for (const auto& [var, coeff] : {std::pair{2, 3}, {0, -1}, {0, 1}, {1, 1}}) {
    objective->add_vars(var);
    objective->add_coeffs(coeff);
  }
  objective->add_domain(1);
  objective->add_domain(9);
  return model;
}

using Terms = std::vector<std::pair<std::int32_t, std::int64_t>>;

Terms terms_of(const LinearRows& rows, std::int32_t row) {
  Terms terms;
  for (std::int32_t term = rows.begin(row); term < rows.end(row); ++term) {
    terms.emplace_back(rows.var(term), static_cast<std::int64_t>(rows.coeff(term)));
  }
  return terms;
}

TEST(LinearRowsTest, ObjectiveIsTheLastRowWithItsTermsMergedOnlyWhenAskedFor) {
  const CpModelProto model = rows_model();
  const LinearRows constraints(model);
  EXPECT_EQ(constraints.rows(), 2);
  EXPECT_FALSE(constraints.objective_row());

  const LinearRows rows(model, nullptr, ObjectiveRow::kLast);
  ASSERT_EQ(rows.rows(), 3);
  EXPECT_EQ(rows.objective_row(), 2);
  EXPECT_EQ(terms_of(rows, 0), (Terms{{0, 2}, {1, 2}}));
  EXPECT_EQ(terms_of(rows, 1), (Terms{{1, 1}, {2, -1}}));
  EXPECT_EQ(rows.hi(1), 0);  // the constant of not x2 moves to the bound
  // The cancelled x0 leaves the objective row.
  EXPECT_EQ(terms_of(rows, 2), (Terms{{2, 3}, {1, 1}}));
  EXPECT_EQ(rows.lo(2), 1);
  EXPECT_EQ(rows.hi(2), 9);
}

TEST(LinearRowsTest, ColumnsListTheRowsOfEachVariableInRowOrder) {
  const LinearRows rows(rows_model(), nullptr, ObjectiveRow::kLast);
  const RowColumns columns = rows.columns();
  const std::vector<std::vector<std::int32_t>> expected_rows = {{0}, {0, 1, 2}, {1, 2}};
  for (std::int32_t var = 0; var < rows.variables(); ++var) {
    std::vector<std::int32_t> rows_of_var;
    for (const RowColumns::Entry& entry : columns.of(var)) {
      rows_of_var.push_back(entry.row);
      const Terms row_terms = terms_of(rows, entry.row);
      const auto in_row = std::find_if(row_terms.begin(), row_terms.end(),
                                       [&](const auto& term) { return term.first == var; });
      ASSERT_NE(in_row, row_terms.end());
      EXPECT_EQ(entry.coeff, in_row->second);
    }
    EXPECT_EQ(rows_of_var, expected_rows[static_cast<std::size_t>(var)]) << "x" << var;
  }
}

// x1 fixed at 0 may carry any coefficient; twice 2^62 merges beyond 64 bits. Nothing reasons
// on such rows: the narrowing leaves the domains as they were given.
TEST(LinearRowsTest, AMergedCoefficientBeyondSixtyFourBitsMakesTheRowsTooWide) {
  CpModelProto model;
  for (const std::int64_t hi : {3, 0}) {
    auto* domain = model.add_variables()->mutable_domain();
    domain->Add(0);
    domain->Add(hi);
  }
  auto* linear = model.add_constraints()->mutable_linear();
  for (const auto& [var, coeff] : {std::pair<int, std::int64_t>{0, 1},
                                   {1, std::int64_t{1} << 62},
                                   {1, std::int64_t{1} << 62}}) {
    linear->add_vars(var);
    linear->add_coeffs(coeff);
  }
  linear->add_domain(0);
  linear->add_domain(1);
  EXPECT_FALSE(LinearRows(rows_model()).too_wide());
  const LinearRows rows(model);
  EXPECT_TRUE(rows.too_wide());
  const Domains given = model_domains(model);
  EXPECT_EQ(propagate_domains(rows, given, nullptr), given);
}

TEST(LinearRowsTest, StopBeforeTheReadingLeavesNoRowsAndNoObjectiveRow) {
  const std::atomic<bool> stop{true};
  const LinearRows rows(rows_model(), &stop, ObjectiveRow::kLast);
  EXPECT_EQ(rows.rows(), 0);
  EXPECT_FALSE(rows.objective_row());
  EXPECT_TRUE(rows.columns().entries.empty());
}

}  // namespace
}  // namespace tessaryn::cp_sat::engine
