// Bound propagation before the translation: what it narrows, that it keeps every solution, and
// that a fixed variable costs the program no atom.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "cp_sat/src/engine/aspif_translation.hpp"
#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/linear_rows.hpp"
#include "cp_sat/src/ffi/cp_sat_session.hpp"

namespace tessaryn::cp_sat {
namespace {

using engine::Domains;

// A row lo <= sum of coeffs[i] * vars[i] <= hi. The two lists run in parallel and must have equal
// length; a variable may occur more than once.
struct Linear {
  std::vector<std::int32_t> vars;
  std::vector<std::int64_t> coeffs;
  std::int64_t lo;
  std::int64_t hi;
};

// A model in short form with the domains propagation should give. A variable's index is its
// position in `domains`, where {0, 3} means 0 to 3 inclusive; at_most_ones holds literals, so ~0
// is the negation of variable 0. Tests that work out their expectation themselves leave `expected`
// empty.
struct PropagationCase {
  std::string name;
  Domains domains;
  std::vector<Linear> linears;
  std::vector<std::vector<std::int32_t>> at_most_ones;
  Domains expected;
};

// Gives each variable a single interval and adds the linear rows before the at-most-one
// constraints. Neither the name nor the expected domains reach the model.
CpModelProto make_model(const PropagationCase& c) {
  CpModelProto model;
  for (const auto& [lo, hi] : c.domains) {
    auto* domain = model.add_variables()->mutable_domain();
    domain->Add(lo);
    domain->Add(hi);
  }
  for (const Linear& linear : c.linears) {
    auto* proto = model.add_constraints()->mutable_linear();
    proto->mutable_vars()->Add(linear.vars.begin(), linear.vars.end());
    proto->mutable_coeffs()->Add(linear.coeffs.begin(), linear.coeffs.end());
    proto->add_domain(linear.lo);
    proto->add_domain(linear.hi);
  }
  for (const auto& literals : c.at_most_ones) {
    auto* proto = model.add_constraints()->mutable_at_most_one();
    proto->mutable_literals()->Add(literals.begin(), literals.end());
  }
  return model;
}

class DomainPropagationTest : public ::testing::TestWithParam<PropagationCase> {};

// Compares for equality, so a bound narrowed too far fails just as one left too wide does.
TEST_P(DomainPropagationTest, NarrowsToTheExpectedDomains) {
  EXPECT_EQ(engine::propagate_domains(make_model(GetParam())), GetParam().expected);
}

// Open sides of a row, with the same values as ModelBuilder's kNoLowerBound and kNoUpperBound.
constexpr std::int64_t kNone = INT64_MIN;
constexpr std::int64_t kAll = INT64_MAX;

// A term's bound is what the row leaves once the other terms take their extreme values, rounded
// inwards. In LowerBoundRoundsUp, 2x + 3y >= 10 with y <= 3 leaves 2x >= 1, so x >= 1, and with x
// <= 2 it leaves 3y >= 6, so y >= 2. For negative values, -7 <= 2x <= 3 gives -3 <= x <= 1, where
// truncating division would be right but flooring the lower side would give -4. In the
// contradictory case x + y >= 3 cannot hold over Booleans, and the domains come back as the model
// states them.
INSTANTIATE_TEST_SUITE_P(
    Cases, DomainPropagationTest,
    ::testing::Values(
        PropagationCase{"FixedTrueExcludesItsPartner",
                        {{1, 1}, {0, 1}},
                        {{{0, 1}, {1, 1}, kNone, 1}},
                        {},
                        {{1, 1}, {0, 0}}},
        PropagationCase{"LowerBoundRoundsUp",
                        {{0, 2}, {0, 3}},
                        {{{0, 1}, {2, 3}, 10, kAll}},
                        {},
                        {{1, 2}, {2, 3}}},
        PropagationCase{"NegativeCoefficientBoundsBothSides",
                        {{0, 3}, {0, 3}},
                        {{{0, 1}, {1, -1}, 1, kAll}},
                        {},
                        {{1, 3}, {0, 2}}},
        PropagationCase{"NegativeValuesRoundTowardsTheFeasibleSide",
                        {{-5, 5}},
                        {{{0}, {2}, -7, 3}},
                        {},
                        {{-3, 1}}},
        PropagationCase{"ChainsPropagateThroughSeveralRows",
                        {{0, 1}, {0, 1}, {0, 1}},
                        {{{0}, {1}, 1, 1}, {{0, 1}, {1, 1}, kNone, 1}, {{1, 2}, {1, 1}, 1, 1}},
                        {},
                        {{1, 1}, {0, 0}, {1, 1}}},
        PropagationCase{"NegatedLiteralOfAtMostOne",
                        // not x0 holds, so x1 and x2 cannot.
                        {{0, 0}, {0, 1}, {0, 1}},
                        {},
                        {{~0, 1, 2}},
                        {{0, 0}, {0, 0}, {0, 0}}},
        PropagationCase{"RepeatedTermsAreMerged",
                        // x + x + x <= 4 is 3x <= 4; apart, each term would allow x = 2.
                        {{0, 5}},
                        {{{0, 0, 0}, {1, 1, 1}, kNone, 4}},
                        {},
                        {{0, 1}}},
        PropagationCase{"TermsThatCancelBoundNothing",
                        {{0, 5}, {0, 5}},
                        {{{0, 1, 0}, {1, 1, -1}, kNone, 3}},
                        {},
                        {{0, 5}, {0, 3}}},
        PropagationCase{"ContradictionKeepsTheModelDomains",
                        {{0, 1}, {0, 1}},
                        {{{0, 1}, {1, 1}, 3, kAll}},
                        {},
                        {{0, 1}, {0, 1}}},
        PropagationCase{"OnlyTheWidestTermNarrows",
                        {{0, 1}, {0, 10}},
                        {{{0, 1}, {1, 1}, kNone, 6}},
                        {},
                        {{0, 1}, {0, 6}}},
        PropagationCase{
            "NothingToNarrow", {{0, 1}, {0, 4}}, {{{0, 1}, {3, 1}, 0, 13}}, {}, {{0, 1}, {0, 4}}}),
    [](const auto& info) { return info.param.name; });

// x0 < x1 < ... < x9 over [0, 1000]: narrowed from both ends, every solution kept.
TEST(DomainPropagationTest, ChainKeepsEverySolution) {
  PropagationCase chain{"chain", Domains(10, {0, 1000}), {}, {}, {}};
  for (std::int32_t var = 0; var + 1 < 10; ++var) {
    // Strict order over integers, x_var < x_var+1, written as x_var - x_var+1 <= -1.
    chain.linears.push_back({{var, var + 1}, {1, -1}, kNone, -1});
  }
  Domains expected;
  // Variable i has i smaller ones before it and 9 - i larger ones after it, so it ranges from i to
  // 1000 - (9 - i) = 991 + i. That gives [0, 991] for the first and [9, 1000] for the last.
  for (std::int64_t var = 0; var < 10; ++var) expected.push_back({var, 991 + var});
  EXPECT_EQ(engine::propagate_domains(make_model(chain)), expected);
}

// A neighbourhood of the solution x_i = 10 i of the chain, the held variables fixed at it: the
// rows of the free variables alone narrow to what propagating every row gives.
TEST(DomainPropagationTest, ANeighbourhoodNarrowsAsTheWholeModelDoes) {
  PropagationCase chain{"chain", Domains(10, {0, 1000}), {}, {}, {}};
  for (std::int32_t var = 0; var + 1 < 10; ++var) {
    chain.linears.push_back({{var, var + 1}, {1, -1}, kNone, -1});
  }
  const CpModelProto model = make_model(chain);
  const engine::LinearRows rows(model);
  // Nothing free, one variable between two held ones, an adjacent run, the two ends apart, and the
  // whole chain.
  const std::vector<std::vector<std::int32_t>> neighbourhoods = {
      {}, {4}, {3, 4, 5}, {0, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
  for (const std::vector<std::int32_t>& free_vars : neighbourhoods) {
    // Runs parallel to `domains`: true marks a variable that may still move, false one held at its
    // value in the solution.
    std::vector<bool> free(10, false);
    Domains domains = engine::model_domains(model);
    for (std::int32_t var : free_vars) free[static_cast<std::size_t>(var)] = true;
    for (std::size_t var = 0; var < domains.size(); ++var) {
      if (!free[var])
        domains[var] = {10 * static_cast<std::int64_t>(var), 10 * static_cast<std::int64_t>(var)};
    }
    // Both calls start from the same domains. The held values satisfy the chain, so rows between
    // two held variables have nothing to add and leaving them out must not change the outcome.
    EXPECT_EQ(engine::propagate_neighbourhood(rows, domains, free, nullptr),
              engine::propagate_domains(rows, domains, nullptr))
        << free_vars.size() << " free";
  }
  Domains one_free = engine::model_domains(model);
  std::vector<bool> free(10, false);
  free[4] = true;
  for (std::size_t var = 0; var < 10; ++var) {
    if (var != 4)
      one_free[var] = {10 * static_cast<std::int64_t>(var), 10 * static_cast<std::int64_t>(var)};
  }
  // The neighbours are held at x3 = 30 and x5 = 50, and the strict order on both sides leaves 31
  // to 49. This pins the actual numbers, where the loop above compares two results with each
  // other.
  EXPECT_EQ(engine::propagate_neighbourhood(rows, one_free, free, nullptr)[4],
            (std::pair<std::int64_t, std::int64_t>{31, 49}));
}

// x0 < x1 < x0 narrows both domains by one value a visit: the work cap ends the propagation
// before it finds the contradiction, and clasp proves it.
TEST(DomainPropagationTest, CappedPropagationLeavesTheProofToTheSolver) {
  const PropagationCase cycle{"cycle",
                              {{0, 1000}, {0, 1000}},
                              {{{0, 1}, {1, -1}, kNone, -1}, {{1, 0}, {1, -1}, kNone, -1}},
                              {},
                              {}};
  const CpModelProto model = make_model(cycle);
  const Domains domains = engine::propagate_domains(model);
  // More than one value is left, so the domains alone do not settle the model.
  EXPECT_LT(domains[0].first, domains[0].second);
  // The complete solve must still report INFEASIBLE, whatever propagation left undecided.
  EXPECT_EQ(CpSatSession().solve(model, SatParameters()).value().status(), INFEASIBLE);
}

TEST(DomainPropagationTest, AFixedVariableHasNoAtomAndKeepsItsValue) {
  // x0 + x1 >= 2 over Booleans fixes both; x2 stays free and the objective pays for it.
  PropagationCase c{"fixed", {{0, 1}, {0, 1}, {0, 3}}, {{{0, 1}, {1, 1}, 2, kAll}}, {}, {}};
  // The objective is x2 + 5 * x0, which joins a free variable with one that propagation fixes.
  CpModelProto model = make_model(c);
  model.mutable_objective()->add_vars(2);
  model.mutable_objective()->add_coeffs(1);
  model.mutable_objective()->add_vars(0);
  model.mutable_objective()->add_coeffs(5);
  const auto program = engine::translate_to_aspif(model);
  ASSERT_TRUE(program.has_value()) << program.error();
  // Atoms number one fewer than the values left: none for the fixed x0 and x1, three for x2 with
  // its four values 0 to 3.
  EXPECT_EQ(program->variables[0].atom_count, 0);
  EXPECT_EQ(program->variables[1].atom_count, 0);
  EXPECT_EQ(program->variables[2].atom_count, 3);

  const CpSolverResponse response = CpSatSession().solve(model, SatParameters()).value();
  ASSERT_EQ(response.status(), OPTIMAL) << response.solution_info();
  // The fixed variables must appear in the solution at their value 1 although the program has no
  // atom for them; x2 goes to 0 as the cheapest choice.
  EXPECT_EQ(std::vector<std::int64_t>(response.solution().begin(), response.solution().end()),
            (std::vector<std::int64_t>{1, 1, 0}));
  // 5 * 1 + 0 = 5. The cost of the fixed x0 has to be counted in the value and in the bound alike,
  // or the two would disagree.
  EXPECT_EQ(response.objective_value(), 5);
  EXPECT_EQ(response.best_objective_bound(), 5);
}

TEST(DomainPropagationTest, ATranslationEndsWhenAStopIsRequested) {
  // 1 <= x0 + x1 + x2 <= 2 over Booleans is satisfiable and narrows nothing, so the first
  // translation succeeds.
  PropagationCase c{"stop", Domains(3, {0, 1}), {{{0, 1, 2}, {1, 1, 1}, 1, 2}}, {}, {}};
  const CpModelProto model = make_model(c);
  std::atomic<bool> stop{false};
  EXPECT_TRUE(engine::translate_to_aspif(model, engine::DomainNarrowing::kPropagate, &stop));
  // The model and arguments stay the same, so the flag alone accounts for the different outcome.
  stop = true;
  const auto stopped =
      engine::translate_to_aspif(model, engine::DomainNarrowing::kPropagate, &stop);
  ASSERT_FALSE(stopped.has_value());
  // The exact error value lets a caller tell a requested stop from a model that could not be
  // translated.
  EXPECT_EQ(stopped.error(), engine::kTranslationStopped);
}

}  // namespace
}  // namespace tessaryn::cp_sat
