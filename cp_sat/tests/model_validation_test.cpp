/*
 * Checks that a model or parameter set the solver cannot take comes back as a MODEL_INVALID
 * response whose solution_info names the reason. The table-driven part builds one small valid
 * model, lets a case spoil it through its function, and solves it in a session of its own. The
 * cases address variables and constraints by index, so they depend on the order in which the valid
 * model creates them. Separate tests cover large weights, a bad parameter, the translation budget
 * and the merging of repeated terms.
 */
#include <gtest/gtest.h>

#include <google/protobuf/unknown_field_set.h>

#include <cmath>
#include <functional>
#include <string>

#include "cp_sat/src/engine/aspif_translation.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/translation_budget.hpp"
#include "cp_sat/src/ffi/cp_sat_session.hpp"
#include "cp_sat/src/model/model_builder.hpp"

namespace tessaryn::cp_sat {
namespace {

// One row of the table: spoil edits a model that starts out valid, so a refusal can be put down to
// that edit, and reason is searched for as a substring, so it may leave out the wording around it.
struct InvalidCase {
  const char* name;
  std::function<void(CpModelProto&)> spoil;
  const char* reason;  // a part of solution_info
};

// Two Booleans, an integer [0, 3], one linear rule and one at-most-one: valid until spoiled.
CpModelProto valid_model() {
  ModelBuilder builder;
  // Creation order fixes the indices the cases use: a is variable 0, b is 1 and n is 2. The linear
  // rule is likewise constraint 0 and the at-most-one constraint 1.
  const Literal a = builder.new_bool_var();
  const Literal b = builder.new_bool_var();
  const Literal n = builder.new_int_var(3);
  LinearExpr sum;
  sum.add_literal(a);
  sum.add_literal(n);
  builder.add_linear_constraint(std::move(sum), 1, 3);
  builder.add_constraint(AtMostOne{{a, negated(b)}});
  builder.minimize(LinearExpr::from_weighted_literal(n, 2));
  builder.add_hint(a, 1);
  return builder.model();
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// InvalidCase; without it a failing case would be printed as raw bytes.
void PrintTo(const InvalidCase& invalid, std::ostream* out) { *out << invalid.name; }

class ModelValidationTest : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(ModelValidationTest, IsRefusedWithItsReason) {
  CpModelProto model = valid_model();
  GetParam().spoil(model);
  const CpSolverResponse response = CpSatSession().solve(model, SatParameters()).value();
  EXPECT_EQ(response.status(), MODEL_INVALID);
  EXPECT_NE(response.solution_info().find(GetParam().reason), std::string::npos)
      << response.solution_info();
}

void set_domain(google::protobuf::RepeatedField<std::int64_t>* domain,
                std::initializer_list<std::int64_t> values) {
  // Domains are flat lists of low, high pairs. Clearing first replaces the old bounds, and an
  // empty list leaves the domain empty, which LinearEmptyDomain relies on.
  domain->Clear();
  for (std::int64_t value : values) domain->Add(value);
}

// The last argument makes the case's name part of the test name, so names must be unique and hold
// just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelValidationTest,
    ::testing::Values(
        InvalidCase{"EmptyVariableDomain",
                    [](CpModelProto& m) { m.mutable_variables(0)->clear_domain(); },
                    "variable 0 has an empty domain"},
        InvalidCase{"ReversedVariableDomain",
                    [](CpModelProto& m) {
                      set_domain(m.mutable_variables(2)->mutable_domain(), {3, 1});
                    },
                    "variable 2 has an empty domain [3, 1]"},
        InvalidCase{"DomainWithHoles",
                    [](CpModelProto& m) {
                      set_domain(m.mutable_variables(2)->mutable_domain(), {0, 1, 3, 4});
                    },
                    "holes"},
        InvalidCase{"HugeDomain",
                    [](CpModelProto& m) {
                      set_domain(m.mutable_variables(2)->mutable_domain(), {0, 1LL << 40});
                    },
                    "larger than"},
        InvalidCase{
            "LinearVariableOutOfRange",
            [](CpModelProto& m) { m.mutable_constraints(0)->mutable_linear()->set_vars(0, 7); },
            "constraint 0 refers to variable 7"},
        InvalidCase{
            "NegativeLinearVariable",
            [](CpModelProto& m) { m.mutable_constraints(0)->mutable_linear()->set_vars(0, -1); },
            "constraint 0 refers to variable -1"},
        InvalidCase{
            "LinearLengthsDiffer",
            [](CpModelProto& m) { m.mutable_constraints(0)->mutable_linear()->add_coeffs(1); },
            "2 variables but 3 coefficients"},
        InvalidCase{"LinearEmptyDomain",
                    [](CpModelProto& m) {
                      set_domain(m.mutable_constraints(0)->mutable_linear()->mutable_domain(), {});
                    },
                    "constraint 0 has an empty domain"},
        InvalidCase{"LinearOverflow",
                    [](CpModelProto& m) {
                      // n goes up to 3, and 3 * (INT64_MAX / 2) is about 1.5 times INT64_MAX, so
                      // the largest sum does not fit in 64 bits.
                      m.mutable_constraints(0)->mutable_linear()->set_coeffs(1, INT64_MAX / 2);
                    },
                    "possible overflow"},
        InvalidCase{"AtMostOneOverInteger",
                    [](CpModelProto& m) {
                      m.mutable_constraints(1)->mutable_at_most_one()->add_literals(2);
                    },
                    "not Boolean"},
        InvalidCase{"AtMostOneUnknownLiteral",
                    [](CpModelProto& m) {
                      // A negative literal r stands for the negation of variable -r - 1, so -9
                      // names variable 8 while the model has three.
                      m.mutable_constraints(1)->mutable_at_most_one()->add_literals(-9);
                    },
                    "literal -9"},
        InvalidCase{"EnforcementLiteral",
                    [](CpModelProto& m) { m.mutable_constraints(0)->add_enforcement_literal(0); },
                    "enforcement literals"},
        InvalidCase{"UnknownConstraintKind",
                    [](CpModelProto& m) {
                      // bool_or (field 3) of the published schema, with one literal.
                      m.mutable_constraints(0)->clear_linear();
                      ConstraintProto& c = *m.mutable_constraints(0);
                      // Stored as an unknown field, the way a parser keeps a field its schema
                      // lacks. The explicit length 3 matters: the bytes end in a zero, at which a
                      // plain C-string constructor would stop.
                      c.GetReflection()->MutableUnknownFields(&c)->AddLengthDelimited(
                          3, std::string("\x0a\x01\x00", 3));
                    },
                    "constraint 0 has a kind this solver does not support (field 3)"},
        InvalidCase{
            "UnknownModelField",
            [](CpModelProto& m) { m.GetReflection()->MutableUnknownFields(&m)->AddVarint(7, 1); },
            "model field 7"},
        InvalidCase{"NamedUnknownModelField",
                    [](CpModelProto& m) {
                      m.GetReflection()->MutableUnknownFields(&m)->AddLengthDelimited(5, "");
                    },
                    "the model field 5 (search_strategy) is not supported"},
        InvalidCase{"ObjectiveIntegerScaling",
                    [](CpModelProto& m) { m.mutable_objective()->set_integer_scaling_factor(2); },
                    "the objective field integer_scaling_factor is set, which is not supported"},
        InvalidCase{"ObjectiveIntegerOffsets",
                    [](CpModelProto& m) { m.mutable_objective()->set_integer_after_offset(-1); },
                    "integer_after_offset"},
        // 512 bytes of model that would need 2^26 atoms.
        InvalidCase{"AtomsBeyondTheBudget",
                    [](CpModelProto& m) {
                      // The expected count fits one atom per step of a domain's width: 64 * 2^20 =
                      // 67108864 for these variables, plus 1 + 1 + 3 = 5 for a, b and n, gives
                      // 67108869.
                      for (int var = 0; var < 64; ++var) {
                        set_domain(m.add_variables()->mutable_domain(), {0, 1 << 20});
                      }
                    },
                    "the model is too large to solve: its translation needs 67108869 atoms"},
        // One wide variable in 200 one-term rules.
        InvalidCase{"RuleLiteralsBeyondTheBudget",
                    [](CpModelProto& m) {
                      const int wide = m.variables_size();
                      set_domain(m.add_variables()->mutable_domain(), {0, 1 << 20});
                      // The rules share one variable, so atoms stay near 2^20 while literals
                      // multiply: at one literal per atom, 200 rules come to 200 * 2^20 =
                      // 209715200.
                      for (int rule = 0; rule < 200; ++rule) {
                        LinearConstraintProto& linear = *m.add_constraints()->mutable_linear();
                        linear.add_vars(wide);
                        linear.add_coeffs(1);
                        set_domain(linear.mutable_domain(), {0, 1000});
                      }
                    },
                    "rule literals"},
        InvalidCase{"ObjectiveVariableOutOfRange",
                    [](CpModelProto& m) { m.mutable_objective()->set_vars(0, 3); },
                    "the objective refers to variable 3"},
        InvalidCase{"ObjectiveNotFinite",
                    [](CpModelProto& m) { m.mutable_objective()->set_offset(INFINITY); },
                    "not finite"},
        InvalidCase{"HintLengthsDiffer",
                    [](CpModelProto& m) { m.mutable_solution_hint()->add_vars(1); },
                    "the solution hint has 2 variables but 1 values"},
        InvalidCase{"HintVariableOutOfRange",
                    [](CpModelProto& m) { m.mutable_solution_hint()->set_vars(0, 5); },
                    "the solution hint refers to variable 5"}),
    [](const ::testing::TestParamInfo<InvalidCase>& info) { return info.param.name; });

TEST(ModelValidationTest, WeightsBeyondThirtyTwoBitsAreRefusedNotWrapped) {
  ModelBuilder builder;
  LinearExpr sum;
  for (int i = 0; i < 3; ++i) {
    // Adding i makes the weights consecutive integers with no common divisor above 1, so dividing
    // them down cannot help. Each fits in a signed 32-bit integer (at most 2147483647), but the
    // three add up to 4500000003.
    sum.add_expr(LinearExpr::from_weighted_literal(builder.new_bool_var(), 1'500'000'000 + i));
  }
  builder.add_linear_constraint(std::move(sum), ModelBuilder::kNoLowerBound, 3'000'000'001);
  const CpSolverResponse response =
      CpSatSession().solve(builder.model(), SatParameters()).value();
  EXPECT_EQ(response.status(), MODEL_INVALID);
  EXPECT_NE(response.solution_info().find("32-bit"), std::string::npos) << response.solution_info();
}

TEST(ModelValidationTest, LargeWeightsWithACommonDivisorAreSolved) {
  ModelBuilder builder;
  LinearExpr sum;
  for (int i = 0; i < 3; ++i) {
    // 4000000000 is too big for a signed 32-bit weight, but dividing the rule by it leaves weights
    // of 1 and a lower bound of 8000000000 / 4000000000 = 2.
    sum.add_expr(LinearExpr::from_weighted_literal(builder.new_bool_var(), 4'000'000'000LL));
  }
  builder.add_linear_constraint(std::move(sum), 8'000'000'000LL, ModelBuilder::kNoUpperBound);
  LinearExpr cost;
  for (Literal x = 0; x < 3; ++x)
    cost.add_expr(LinearExpr::from_weighted_literal(x, 6'000'000'000LL));
  builder.minimize(std::move(cost));
  const CpSolverResponse response =
      CpSatSession().solve(builder.model(), SatParameters()).value();
  EXPECT_EQ(response.status(), OPTIMAL) << response.solution_info();
  // Two literals have to be true, at 6000000000 each; the value is reported in the model's own
  // units, not in divided ones.
  EXPECT_EQ(response.objective_value(), 12'000'000'000.0);
}

TEST(ModelValidationTest, NegativeTimeLimitIsRefused) {
  SatParameters parameters;
  // The model is valid here, so the refusal is about the parameter: MODEL_INVALID covers bad
  // parameters too, and solution_info tells which one it was.
  parameters.set_max_time_in_seconds(-1);
  const CpSolverResponse response = CpSatSession().solve(valid_model(), parameters).value();
  EXPECT_EQ(response.status(), MODEL_INVALID);
  EXPECT_NE(response.solution_info().find("max_time_in_seconds"), std::string::npos);
}

TEST(ModelValidationTest, ProgramTextBeyondTheBudgetIsRefused) {
  // Atoms and rule literals sit exactly at their limits in the budget below, so the error has to
  // come from the text, one byte over.
  const engine::TranslationSize size{.atoms = 10, .rule_literals = 10, .program_bytes = 2000};
  EXPECT_EQ(
      engine::find_budget_error(size, {.atoms = 10, .rule_literals = 10, .program_bytes = 1999}),
      "the model is too large to solve: its translation needs 2000 bytes of program text, "
      "more than the 1999 the solver takes");
  // A size equal to the budget passes: the limits are inclusive.
  EXPECT_EQ(engine::find_budget_error(size, size), std::nullopt);
}

// A variable named many times in one rule is expanded onto its atoms once: the rule translates
// as its merged form, and counts once against the budget.
TEST(ModelValidationTest, RepeatedTermsOfOneVariableAreMergedBeforeExpansion) {
  // repeats * coeff is 2000 in both models below, so 2000 terms of 1 and one term of 2000 state
  // the same rule over variable 0.
  auto model_with = [](int repeats, std::int64_t coeff) {
    CpModelProto model;
    set_domain(model.add_variables()->mutable_domain(), {0, 1 << 16});
    set_domain(model.add_variables()->mutable_domain(), {0, 1});
    LinearConstraintProto& linear = *model.add_constraints()->mutable_linear();
    for (int term = 0; term < repeats; ++term) {
      linear.add_vars(0);
      linear.add_coeffs(coeff);
    }
    linear.add_vars(1);
    linear.add_coeffs(3);
    // Both bounds cut: the sum runs from 0 to 2000 * 65536 + 3 = 131072003, so neither side of the
    // rule is trivially true.
    set_domain(linear.mutable_domain(), {4000, 100000});
    return model;
  };
  const CpModelProto repeated = model_with(2000, 1);
  const CpModelProto merged = model_with(1, 2000);
  const auto repeated_program = engine::translate_to_aspif(repeated);
  const auto merged_program = engine::translate_to_aspif(merged);
  ASSERT_TRUE(repeated_program && merged_program);
  EXPECT_EQ(repeated_program->text, merged_program->text);
  EXPECT_EQ(engine::measure_translation(repeated).rule_literals,
            engine::measure_translation(merged).rule_literals);
  // 65536 atoms for the wide variable and 1 for the Boolean make 65537 literals, counted twice for
  // a rule bounded on both sides: 131074. Expanding the 2000 terms separately would multiply the
  // 65536 by 2000.
  EXPECT_EQ(engine::measure_translation(merged).rule_literals, 2 * ((1 << 16) + 1));
}

}  // namespace
}  // namespace tessaryn::cp_sat
