// Small random models solved through the whole bridge and compared with a brute-force
// enumeration of every assignment: status, optimum, and every reported solution.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cp_sat/src/engine/aspif_translation.hpp"
#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/least_measures.hpp"
#include "cp_sat/src/engine/linear_rows.hpp"
#include "cp_sat/src/engine/local_search.hpp"
#include "cp_sat/src/engine/row_activities.hpp"
#include "cp_sat/src/ffi/cp_sat_session.hpp"
#include "cp_sat/tests/model_checker.hpp"

namespace tessaryn::cp_sat {
namespace {

using testing::find_violation;
using testing::Int128;
using testing::objective_sum;

// One generator feeds each draw made here, so the order of the calls decides the model: an added,
// removed or reordered draw changes what the later ones give for the same seed. A seed therefore
// names a model only together with the sequence of calls made on the maker.
class RandomModelMaker {
 public:
  explicit RandomModelMaker(std::uint32_t seed) : random_(seed) {}

  // A model to be solved alone may scale its objective and bound it by a domain.
  CpModelProto make(bool alone) {
    CpModelProto model;
    // The ranges keep enumeration cheap: at most 6 Booleans and 2 integers of up to 4 values each,
    // so no more than 2^6 * 4^2 = 1024 assignments. Widening either range multiplies the work of
    // each test that enumerates.
    const int booleans = pick(1, 6);
    const int integers = pick(0, 2);
    // The upper end is 0 with probability 0.1 * 0.5 = 0.05, which gives a Boolean fixed to false;
    // otherwise the domain is [0, 1].
    for (int i = 0; i < booleans; ++i) add_variable(model, 0, chance(0.1) ? pick(0, 1) : 1);
    for (int i = 0; i < integers; ++i) {
      const int lower = pick(-2, 1);
      add_variable(model, lower, lower + pick(0, 3));
    }
    // Booleans first: a literal always names a Boolean variable.
    const int variables = model.variables_size();
    for (int count = pick(0, 4); count > 0; --count) add_linear(model, variables);
    for (int count = pick(0, 2); count > 0; --count) add_at_most_one(model, booleans);
    // About one model in seven has no objective. The checks then take 0 as the sum of any
    // solution.
    if (chance(0.85)) add_objective(model, variables, alone);
    if (chance(0.3)) add_hint(model, variables);
    return model;
  }

  // Draws from the same generator as make(), so it has to be called after the models are made for
  // a seed to keep giving the same models.
  SatParameters parameters() {
    SatParameters parameters;
    parameters.set_num_workers(chance(0.1) ? 3 : 1);
    if (chance(0.2)) parameters.set_optimize_with_core(true);
    return parameters;
  }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

  // One interval per variable, and lo <= hi. for_each_assignment reads just domain(0) and
  // domain(1), so a domain with holes would be enumerated wrongly.
  static void add_variable(CpModelProto& model, std::int64_t lo, std::int64_t hi) {
    IntegerVariableProto* variable = model.add_variables();
    variable->add_domain(lo);
    variable->add_domain(hi);
  }

  // Mixed coefficients; now and then all scaled by a large common factor.
  void fill_terms(google::protobuf::RepeatedField<std::int32_t>* vars,
                  google::protobuf::RepeatedField<std::int64_t>* coeffs, int variables,
                  int max_terms, int max_coeff) {
    // Drawn once per call, so the whole row shares the factor and 10^8 divides all its
    // coefficients.
    const std::int64_t factor = chance(0.1) ? 100'000'000 : 1;
    for (int terms = pick(1, max_terms); terms > 0; --terms) {
      // Variables are drawn with repetition and a coefficient may be 0, so a row can hold 2x and
      // -2x at once or have no effect at all. Code that reads the terms must add up the repeated
      // ones.
      vars->Add(pick(0, variables - 1));
      coeffs->Add(factor * pick(-max_coeff, max_coeff));
    }
  }

  void add_linear(CpModelProto& model, int variables) {
    LinearConstraintProto* linear = model.add_constraints()->mutable_linear();
    fill_terms(linear->mutable_vars(), linear->mutable_coeffs(), variables, 4, 4);
    // The sum of the absolute coefficients sets the scale of the bounds, large common factor
    // included. Coefficients 2 and -3 give reach 5 and spread 16: lo falls in [-16, 16] and hi at
    // most 16 above it. The + 1 keeps the range from collapsing to a single point when all
    // coefficients are 0.
    std::int64_t reach = 0;
    for (std::int64_t coeff : linear->coeffs()) reach += coeff < 0 ? -coeff : coeff;
    const std::int64_t spread = reach * 3 + 1;
    std::int64_t lo = std::uniform_int_distribution<std::int64_t>(-spread, spread)(random_);
    std::int64_t hi = lo + std::uniform_int_distribution<std::int64_t>(0, spread)(random_);
    // Two separate draws, so a row may be open at one end or, once in sixteen, at both, where it
    // restricts nothing. Before this step hi >= lo, and opening an end keeps that true.
    if (chance(0.25)) lo = INT64_MIN;
    if (chance(0.25)) hi = INT64_MAX;
    linear->add_domain(lo);
    linear->add_domain(hi);
  }

  void add_at_most_one(CpModelProto& model, int booleans) {
    BoolArgumentProto* literals = model.add_constraints()->mutable_at_most_one();
    // Takes the number of Booleans and not of all variables, since a literal needs a 0-1 variable.
    // A variable can come up twice, with one sign or with both, and with a single Boolean it must.
    for (int count = pick(2, 4); count > 0; --count) {
      const int var = pick(0, booleans - 1);
      // A negated literal is the bitwise complement of its variable: ~2 is -3, which keeps
      // variable 0 negatable as -1.
      literals->add_literals(chance(0.3) ? ~var : var);
    }
  }

  void add_objective(CpModelProto& model, int variables, bool alone) {
    CpObjectiveProto* objective = model.mutable_objective();
    fill_terms(objective->mutable_vars(), objective->mutable_coeffs(), variables, 5, 5);
    objective->set_offset(pick(-3, 3));
    // Scaling and domain are kept to models solved alone because make_batch adds the parts'
    // objectives up under factor 1 and carries no domain over. When alone is false the && also
    // skips the draw, so the two kinds of model part ways here for the same seed.
    objective->set_scaling_factor(alone && chance(0.15) ? 0.5 : 1.0);
    if (alone && chance(0.1)) {
      const int lo = pick(-10, 5);
      objective->add_domain(lo);
      objective->add_domain(lo + pick(0, 10));
    }
  }

  void add_hint(CpModelProto& model, int variables) {
    PartialVariableAssignment* hint = model.mutable_solution_hint();
    // A hint may be wrong on purpose: values from -1 to 3 can lie outside the variable's domain,
    // and a variable drawn twice can get two different values. Neither may change the status or
    // the optimum.
    for (int count = pick(1, variables); count > 0; --count) {
      hint->add_vars(pick(0, variables - 1));
      hint->add_values(pick(-1, 3));
    }
  }

  std::mt19937 random_;
};

// While feasible is false, best is still 0 and values is empty, so feasible has to be read first.
struct Optimum {
  bool feasible = false;
  Int128 best = 0;                   // smallest objective sum over feasible assignments
  std::vector<std::int64_t> values;  // a feasible assignment of that sum
};

// Calls `visit` with every assignment of the model's variables within their domains.
template <class Visit>
void for_each_assignment(const CpModelProto& model, Visit visit) {
  // The assignment counts up like an odometer whose first variable turns fastest. Domains [0, 1]
  // and [0, 2] give (0,0), (1,0), (0,1), (1,1), (0,2), (1,2). The same vector is handed out each
  // time and steers the counting, so a visitor must copy what it wants to keep or change.
  std::vector<std::int64_t> values;
  for (const IntegerVariableProto& variable : model.variables())
    values.push_back(variable.domain(0));
  for (;;) {
    visit(values);
    std::size_t var = 0;
    // Variables at their upper end go back to the lower one and carry into the next. When the
    // carry runs past the last variable, all assignments have been visited.
    while (var < values.size() && values[var] == model.variables(var).domain(1)) {
      values[var] = model.variables(var).domain(0);
      ++var;
    }
    if (var == values.size()) return;
    ++values[var];
  }
}

Optimum enumerate(const CpModelProto& model) {
  Optimum optimum;
  for_each_assignment(model, [&](const std::vector<std::int64_t>& values) {
    if (find_violation(model, values)) return;
    const Int128 sum = model.has_objective() ? objective_sum(model, values) : 0;
    // The first feasible assignment is taken whatever its sum: a sum of 7 would lose against the
    // initial best of 0 without the test of feasible, which is set only afterwards. Among equal
    // sums the first visited stays, so values is one optimal assignment of possibly several.
    if (!optimum.feasible || sum < optimum.best) {
      optimum.best = sum;
      optimum.values = values;
    }
    optimum.feasible = true;
  });
  return optimum;
}

double scaled(const CpModelProto& model, Int128 sum) {
  // With factor 0.5, sum 7 and offset -2 this gives 2.5. Callers compare the result with != and no
  // tolerance, which works because the numbers are exact in a double: a part's sum stays within 5
  // terms * 5 * 10^8 * 4 = 10^10, forty parts within 4 * 10^11, far below 2^53, and halving loses
  // nothing.
  const double factor = model.objective().scaling_factor();
  return factor * (static_cast<double>(sum) + model.objective().offset());
}

// Independent models side by side in one model (variables renumbered, objectives added), so
// that one solve checks several of them: the combined optimum is optimal for each part.
struct Batch {
  CpModelProto model;
  std::vector<CpModelProto> parts;
  // Variable v of parts[i] is variable first_variable[i] + v of the combined model; the parts
  // themselves keep their own numbering.
  std::vector<int> first_variable;
};

Batch make_batch(RandomModelMaker& maker, int size) {
  Batch batch;
  // A part that is drawn again takes further numbers from the maker, so the seed and size still
  // fix the whole batch.
  for (int i = 0; i < size; ++i) {
    // Parts of a batch are feasible: one infeasible part would hide all the others.
    CpModelProto part = maker.make(/*alone=*/size == 1);
    while (size > 1 && !enumerate(part).feasible) part = maker.make(false);
    // Read before the part's variables are appended: after parts of 5 and 3 variables the third
    // part's variable 0 becomes variable 8.
    const int shift = batch.model.variables_size();
    batch.first_variable.push_back(shift);
    for (const IntegerVariableProto& variable : part.variables())
      *batch.model.add_variables() = variable;
    // Copied by value, because the renumbering below must not reach the part, which is enumerated
    // later under its own numbers. The else branch takes whatever is not linear for an
    // at-most-one, so a new kind of constraint in the maker needs a branch of its own here.
    for (ConstraintProto constraint : part.constraints()) {
      if (constraint.has_linear()) {
        for (std::int32_t& var : *constraint.mutable_linear()->mutable_vars()) var += shift;
      } else {
        for (std::int32_t& literal : *constraint.mutable_at_most_one()->mutable_literals()) {
          // A negated literal is shifted through its variable. With shift 10, -3 stands for
          // variable 2 negated and becomes ~(2 + 10) = -13; adding 10 to it directly would give 7,
          // a positive literal of another variable.
          literal = literal >= 0 ? literal + shift : ~(~literal + shift);
        }
      }
      *batch.model.add_constraints() = constraint;
    }
    if (part.has_objective()) {
      CpObjectiveProto* objective = batch.model.mutable_objective();
      // A single part has shift 0, so its objective is copied whole, with scaling factor and
      // domain.
      if (size == 1) *objective = part.objective();
      if (size > 1) {
        for (int term = 0; term < part.objective().vars_size(); ++term) {
          objective->add_vars(part.objective().vars(term) + shift);
          objective->add_coeffs(part.objective().coeffs(term));
        }
        // All parts of a larger batch have factor 1, so adding terms and offsets makes the
        // combined objective the plain sum of the parts' objectives.
        objective->set_offset(objective->offset() + part.objective().offset());
        objective->set_scaling_factor(1);
      }
    }
    for (int pair = 0; pair < part.solution_hint().vars_size(); ++pair) {
      batch.model.mutable_solution_hint()->add_vars(part.solution_hint().vars(pair) + shift);
      batch.model.mutable_solution_hint()->add_values(part.solution_hint().values(pair));
    }
    // Moved only now, as the loops above still read the part.
    batch.parts.push_back(std::move(part));
  }
  return batch;
}

// Everything wrong with one solve of a batch, empty when it agrees with the enumeration.
// `workers` overrides the random worker count.
std::string check_batch(std::uint32_t seed, int size, std::optional<int> workers = std::nullopt) {
  RandomModelMaker maker(seed);
  const Batch batch = make_batch(maker, size);
  const CpModelProto& model = batch.model;
  // Drawn even if the worker count is overridden, so that the choice of the core-guided search
  // stays the one the seed gives.
  SatParameters parameters = maker.parameters();
  if (workers) parameters.set_num_workers(*workers);
  // Each part is enumerated by itself, which is what makes large batches checkable: forty parts
  // cost at most 40 * 1024 = 40960 assignments, where the combined model could have 1024^40.
  std::vector<Optimum> expected;
  bool feasible = true;
  for (const CpModelProto& part : batch.parts) {
    expected.push_back(enumerate(part));
    feasible = feasible && expected.back().feasible;
  }
  std::string problems;
  auto complain = [&](const std::string& problem) { problems += "  " + problem + "\n"; };

  // The unscaled sum of the last valid solution reported, empty until there is one. Below it also
  // tells whether the callback got any solution at all.
  std::optional<Int128> last_sum;
  const CpSolverResponse response =
      CpSatSession()
          .solve_with_callback(
              model, parameters,
              [&](const CpSolverResponse& solution) {
                const std::span<const std::int64_t> values(solution.solution().data(),
                                                           solution.solution_size());
                // An invalid solution ends the callback here: its sum means nothing, so it neither
                // becomes last_sum nor counts as a solution that was reported.
                if (auto violation = find_violation(model, values)) {
                  complain("reported solution: " + *violation);
                  return;
                }
                const Int128 sum = model.has_objective() ? objective_sum(model, values) : 0;
                // Without an objective the sum is 0 each time, so a second reported solution fails
                // the test 0 >= 0: such a model may report one solution only.
                if (last_sum && sum >= *last_sum) complain("a reported solution did not improve");
                if (model.has_objective() && solution.objective_value() != scaled(model, sum)) {
                  complain("a reported objective differs from its solution");
                }
                // The objective is minimised, so a valid lower bound can reach the value of a
                // known solution but not pass it.
                if (model.has_objective() &&
                    solution.best_objective_bound() > solution.objective_value()) {
                  complain("a reported bound is above its objective");
                }
                last_sum = sum;
              })
          .value();

  // Only a model solved alone gets here, since make_batch replaces infeasible parts of a larger
  // batch and feasible parts that share no variable are feasible together.
  if (!feasible) {
    if (response.status() != INFEASIBLE) {
      complain("status " + std::to_string(response.status()) + ", expected INFEASIBLE");
    }
    if (last_sum) complain("a solution was reported for an infeasible model");
  } else if (response.status() != OPTIMAL) {
    complain("status " + std::to_string(response.status()) + ", expected OPTIMAL (" +
             response.solution_info() + ")");
  } else {
    const std::span<const std::int64_t> values(response.solution().data(),
                                               response.solution_size());
    if (auto violation = find_violation(model, values)) complain("final solution: " + *violation);
    // Runs only while nothing is wrong, so the sums are taken from a valid solution, and it stops
    // at the first part that is off.
    for (std::size_t i = 0; i < batch.parts.size() && problems.empty(); ++i) {
      const CpModelProto& part = batch.parts[i];
      if (!part.has_objective()) continue;
      const auto part_values =
          values.subspan(static_cast<std::size_t>(batch.first_variable[i]), part.variables_size());
      // The parts share no variable, so the combined sum is least exactly when each part's is.
      // With part optima 3 and -2, a solution with sums 4 and -2 names part 0, where the total
      // alone would only show 2 instead of 1.
      if (objective_sum(part, part_values) != expected[i].best) {
        complain("part " + std::to_string(i) + " is not at its optimum");
      }
    }
    if (model.has_objective() && problems.empty()) {
      const double optimum = response.objective_value();
      if (optimum != scaled(model, objective_sum(model, values))) {
        complain("the objective differs from the final solution's");
      }
      // A solve that ends as OPTIMAL has closed the gap, so bound and value must be equal and not
      // merely close.
      if (response.best_objective_bound() != optimum) complain("bound differs from the optimum");
    }
    if (!last_sum) complain("no solution reached the callback");
  }
  if (problems.empty()) return "";
  // Seed and size are enough to build the same batch again; the model's text is added to be read
  // directly.
  return "seed " + std::to_string(seed) + ", batch of " + std::to_string(size) + ":\n" + problems +
         model.DebugString();
}

// Each model alone (with its status, scaling and objective domain), then many more in batches.
TEST(RandomModelsTest, StatusAndOptimumMatchBruteForce) {
  // Jobs 0 to 299 are single models and 300 to 349 batches of forty, so fifty solves cover another
  // 2000 models. The job number is also the seed.
  constexpr std::uint32_t kAlone = 300;
  constexpr std::uint32_t kBatches = 50;
  constexpr int kBatchSize = 40;
  std::atomic<std::uint32_t> next{0};
  std::mutex failures_mutex;  // guards failures
  std::vector<std::string> failures;
  std::vector<std::thread> workers;
  for (int worker = 0; worker < 6; ++worker) {
    workers.emplace_back([&] {
      // The atomic counter hands each job to one thread. Each thread stops at the first number
      // past the end, so the counter finishes above the number of jobs.
      for (std::uint32_t job = next++; job < kAlone + kBatches; job = next++) {
        std::string failure = job < kAlone ? check_batch(job, 1) : check_batch(job, kBatchSize);
        if (failure.empty()) continue;
        // Held only to store a failure, so solves run side by side. Failures are stored in the
        // order they finish, and the one printed need not have the lowest seed.
        std::lock_guard lock(failures_mutex);
        failures.push_back(std::move(failure));
      }
    });
  }
  // The threads must have ended before failures is read below without the lock.
  for (std::thread& worker : workers) worker.join();
  EXPECT_TRUE(failures.empty()) << failures.size() << " solves disagree; the first:\n"
                                << (failures.empty() ? "" : failures.front());
}

// Two workers: the local search races clasp on every solve.
TEST(RandomModelsTest, WithTheLocalSearchStatusAndOptimumMatchBruteForce) {
  std::vector<std::string> failures;
  // Seeds 1000 to 1099 are single models and 1100 to 1119 batches of forty, apart from the seeds
  // of the test above.
  for (std::uint32_t seed = 1000; seed < 1120; ++seed) {
    std::string failure = seed < 1100 ? check_batch(seed, 1, 2) : check_batch(seed, 40, 2);
    if (!failure.empty()) failures.push_back(std::move(failure));
  }
  EXPECT_TRUE(failures.empty()) << failures.size() << " solves disagree; the first:\n"
                                << (failures.empty() ? "" : failures.front());
}

// The local search alone on the same models: everything it reports is a solution with its
// objective counted right, each better than the last, none on an infeasible model, and a
// solution it calls unbeatable is the optimum.
std::string check_local_search(std::uint32_t seed, int size) {
  RandomModelMaker maker(seed);
  const Batch batch = make_batch(maker, size);
  const CpModelProto& model = batch.model;
  bool feasible = true;
  // The sum of the parts' optima, which is the batch's optimum as they share no variable. It means
  // something only while feasible is true.
  Int128 optimum = 0;
  for (const CpModelProto& part : batch.parts) {
    const Optimum expected = enumerate(part);
    feasible = feasible && expected.feasible;
    if (part.has_objective()) optimum += expected.best;
  }
  std::string problems;
  auto complain = [&](const std::string& problem) { problems += "  " + problem + "\n"; };
  engine::LocalSearch search(model, engine::propagate_domains(model), seed);
  std::optional<Int128> last;
  std::vector<std::int64_t> first_values;
  const auto sink = [&](std::span<const std::int64_t> values, Int128 objective) {
    // Only the first reported solution is kept, as the place to restart from.
    if (first_values.empty()) first_values.assign(values.begin(), values.end());
    if (auto violation = find_violation(model, values)) complain("reported: " + *violation);
    const Int128 sum = model.has_objective() ? objective_sum(model, values) : 0;
    if (sum != objective) complain("the reported objective differs from its solution's");
    if (last && objective >= *last) complain("a reported solution did not improve");
    // Enumeration has proved that nothing lies below the optimum, so a smaller reported objective
    // is miscounted or belongs to no solution.
    if (feasible && objective < optimum) complain("a reported objective is below the optimum");
    last = objective;
  };
  // Started again from its first solution after a few moves, it looks only for better ones.
  bool may_go_on = search.run(50, sink);
  if (may_go_on && !first_values.empty()) {
    // last goes back up to the first solution's sum, because after the restart a report has to
    // beat only that one. If the first run reported 9, 6 and 4, a 7 is an improvement again.
    last = model.has_objective() ? objective_sum(model, first_values) : 0;
    search.restart_from(first_values, *last);
  }
  // The second run is skipped when the first said that it could not go on; its last report is then
  // what the checks below judge.
  may_go_on = may_go_on && search.run(20'000, sink);
  if (!feasible && last) complain("a solution was reported for an infeasible model");
  // Ending is a claim of optimality only if the last objective has come down to the floor. With
  // floor -5, an end at -5 must be the optimum, while an end at -3 claims nothing and is not
  // judged.
  if (!may_go_on && last && *last <= search.objective_floor() && *last != optimum) {
    complain("the search ended at its floor away from the optimum");
  }
  if (problems.empty()) return "";
  return "seed " + std::to_string(seed) + ", batch of " + std::to_string(size) + ":\n" + problems +
         model.DebugString();
}

TEST(RandomModelsTest, LocalSearchReportsOnlyImprovingSolutions) {
  std::vector<std::string> failures;
  // 300 single models, then 100 batches of twenty.
  for (std::uint32_t seed = 0; seed < 400; ++seed) {
    std::string failure = seed < 300 ? check_local_search(seed, 1) : check_local_search(seed, 20);
    if (!failure.empty()) failures.push_back(std::move(failure));
  }
  EXPECT_TRUE(failures.empty()) << failures.size() << " searches went wrong; the first:\n"
                                << (failures.empty() ? "" : failures.front());
}

// Calls `visit(model, rows, free, domains)` for neighbourhoods of a solution of random batches:
// the variables outside `free` held at the solution in `domains`, the free ones at the model's.
template <class Visit>
void for_random_neighbourhoods(Visit visit) {
  // 200 batches with three shares each make 600 calls of visit.
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    RandomModelMaker maker(seed);
    const Batch batch = make_batch(maker, 20);
    std::vector<std::int64_t> solution;
    for (const CpModelProto& part : batch.parts) {
      // The parts' optimal assignments, joined in the order make_batch appended the variables,
      // form a solution of the whole batch. Parts of such a batch are feasible, so none of them
      // leaves a gap that would shift the values after it.
      const Optimum optimum = enumerate(part);
      solution.insert(solution.end(), optimum.values.begin(), optimum.values.end());
    }
    const engine::LinearRows rows(batch.model);
    // A generator apart from the maker's, so that choosing the free variables leaves the models as
    // they are.
    std::mt19937 random(seed);
    for (const double share : {0.1, 0.4, 0.8}) {
      std::vector<bool> free(solution.size());
      // Taken afresh for each share, since the loop below overwrites the domains of the held
      // variables.
      engine::Domains domains = engine::model_domains(batch.model);
      for (std::size_t var = 0; var < solution.size(); ++var) {
        free[var] = std::bernoulli_distribution(share)(random);
        // A held variable keeps one value, its value in the solution. The solution thus stays
        // inside the domains, and no neighbourhood is infeasible.
        if (!free[var]) domains[var] = {solution[var], solution[var]};
      }
      visit(batch.model, rows, free, domains,
            "seed " + std::to_string(seed) + ", share " + std::to_string(share));
    }
  }
}

// The rows of the free variables, the held ones taken as constants, narrow to what propagating
// every row gives; also when the held terms' share comes from the rows' activities at the held
// solution, reached from another solution.
TEST(RandomModelsTest, ANeighbourhoodNarrowsAsTheWholeModelDoes) {
  std::vector<std::string> failures;
  for_random_neighbourhoods([&](const CpModelProto&, const engine::LinearRows& rows,
                                const std::vector<bool>& free, const engine::Domains& domains,
                                const std::string& name) {
    // The reference result, from propagating all rows. The comparisons below are between whole
    // sets of domains, so a held variable that changed would be noticed too.
    const engine::Domains whole = engine::propagate_domains(rows, domains, nullptr);
    if (engine::propagate_neighbourhood(rows, domains, free, nullptr) != whole) {
      failures.push_back(name);
    }
    std::vector<std::int32_t> free_vars;
    std::vector<std::int64_t> at_upper_ends;
    std::vector<std::int64_t> held_solution;  // a free variable's value there does not count
    for (std::size_t var = 0; var < domains.size(); ++var) {
      if (free[var]) free_vars.push_back(static_cast<std::int32_t>(var));
      at_upper_ends.push_back(domains[var].second);
      held_solution.push_back(free[var] ? domains[var].second : domains[var].first);
    }
    engine::RowActivities held(rows);
    held.move_to(at_upper_ends);
    held.move_to(held_solution);
    // This form takes the free variables as a list of indices instead of flags, and the row
    // activities beside it, but has to arrive at the same domains.
    if (engine::propagate_neighbourhood(rows, domains, free_vars, held, nullptr) != whole) {
      failures.push_back(name + ", from the activities");
    }
  });
  EXPECT_TRUE(failures.empty()) << failures.size()
                                << " neighbourhoods narrowed otherwise; the first: "
                                << (failures.empty() ? "" : failures.front());
}

// A row's activity moved from solution to solution is its sum at the last one.
TEST(RandomModelsTest, RowActivitiesFollowTheSolution) {
  std::vector<std::string> failures;
  for_random_neighbourhoods([&](const CpModelProto&, const engine::LinearRows& rows,
                                const std::vector<bool>&, const engine::Domains& domains,
                                const std::string& name) {
    engine::RowActivities moved(rows);
    std::vector<std::int64_t> lower_ends;
    std::vector<std::int64_t> upper_ends;
    // Held variables have equal ends, so only free ones differ between the two assignments.
    // Neither needs to be a solution, as a row has a sum at any assignment.
    for (const auto& [lo, hi] : domains) {
      lower_ends.push_back(lo);
      upper_ends.push_back(hi);
    }
    moved.move_to(lower_ends);
    moved.move_to(upper_ends);
    for (std::int32_t row = 0; row < rows.constraint_rows(); ++row) {
      Int128 sum = 0;
      for (std::int32_t term = rows.begin(row); term < rows.end(row); ++term) {
        // The sum is counted from nothing at the upper ends, so an activity that kept a share of
        // the lower ends shows up. In a row 2x + 3y, moving from (0, 0) to (1, 2) must give 8.
        sum += rows.coeff(term) * upper_ends[static_cast<std::size_t>(rows.var(term))];
      }
      if (moved.of(row) != sum) {
        failures.push_back(name + ", row " + std::to_string(row));
        // One wrong row is enough, so a neighbourhood adds at most one failure.
        break;
      }
    }
  });
  EXPECT_TRUE(failures.empty()) << failures.size() << " activities went astray; the first: "
                                << (failures.empty() ? "" : failures.front());
}

// Narrowed, a neighbourhood's constraints with an open variable give the program of the whole
// model.
TEST(RandomModelsTest, ANeighbourhoodsOpenConstraintsAloneGiveTheWholeProgram) {
  std::vector<std::string> failures;
  for_random_neighbourhoods([&](const CpModelProto& model, const engine::LinearRows& rows,
                                const std::vector<bool>& free, const engine::Domains& domains,
                                const std::string& name) {
    const engine::Domains narrowed = engine::propagate_neighbourhood(rows, domains, free, nullptr);
    const auto open = engine::constraints_with_open_variables(rows, narrowed);
    const auto whole = engine::translate_to_aspif(model, narrowed, nullptr);
    // Translates only the constraints that still have an open variable, under the same narrowed
    // domains as the whole.
    const auto part = engine::translate_to_aspif(model, narrowed, nullptr, open.value());
    // The texts must be equal character for character, so the order and numbering of the program
    // count as well. A translation that fails on either side is also a failure.
    if (!whole || !part || whole->text != part->text) failures.push_back(name);
  });
  EXPECT_TRUE(failures.empty()) << failures.size()
                                << " neighbourhoods translated otherwise; the first: "
                                << (failures.empty() ? "" : failures.front());
}

// Every solution of a random model, its measures taken to their least, is still a solution and
// costs no more.
TEST(RandomModelsTest, MeasuresAtTheirLeastKeepEverySolutionAndNeverCostMore) {
  std::vector<std::string> failures;
  // Counts the solutions that were really changed. Without the check at the end, the test would
  // also pass if apply() never did anything.
  int lowered = 0;
  for (std::uint32_t seed = 0; seed < 400; ++seed) {
    RandomModelMaker maker(seed);
    const CpModelProto model = maker.make(false);
    const engine::LinearRows rows(model, nullptr, engine::ObjectiveRow::kLast);
    const engine::LeastMeasures lowering(model, rows);
    for_each_assignment(model, [&](const std::vector<std::int64_t>& values) {
      if (find_violation(model, values)) return;
      // A copy, because apply() works in place and values drives the enumeration.
      std::vector<std::int64_t> least = values;
      if (lowering.apply(least)) ++lowered;
      const Int128 before = model.has_objective() ? objective_sum(model, values) : 0;
      const Int128 after = model.has_objective() ? objective_sum(model, least) : 0;
      // An equal cost is allowed: going from 7 to 7 or to 5 passes, to 8 fails. Each failing
      // solution is stored, so one seed can appear several times.
      if (find_violation(model, least) || after > before) {
        failures.push_back("seed " + std::to_string(seed));
      }
    });
  }
  EXPECT_GT(lowered, 0);
  EXPECT_TRUE(failures.empty()) << failures.size() << " solutions broken or dearer; the first: "
                                << (failures.empty() ? "" : failures.front());
}

}  // namespace
}  // namespace tessaryn::cp_sat
