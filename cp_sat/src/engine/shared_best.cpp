/*
 * Keeps the best solution, the lower bound and the proof of optimality for all threads of a
 * search, behind one mutex. Solutions arrive through offer and collect_local_search; improves
 * judges them, and keep stores each strict improvement and hands it to the callback. version_
 * rises with each replacement of the values, which lets offer see that the best has moved on since
 * a neighbourhood was drawn. While equally good values replace the kept ones, reported_ holds
 * those from before, and the final response shows them. improves, keep and answer expect the mutex
 * to be held.
 */
#include "cp_sat/src/engine/shared_best.hpp"

#include <algorithm>
#include <utility>

#include "cp_sat/src/engine/aspif_translation.hpp"
#include "cp_sat/src/engine/least_measures.hpp"
#include "cp_sat/src/engine/local_search_race.hpp"
#include "cp_sat/src/engine/search_context.hpp"
#include "cp_sat/src/engine/solution_callback.hpp"
#include "cp_sat/src/engine/solution_decoding.hpp"
#include "cp_sat/src/engine/solution_merge.hpp"

namespace tessaryn::cp_sat::engine {

SharedBest::SharedBest(const SearchContext& context)
    : context_(context),
      response_(context.model, context.program.objective.has_minimize, context.start) {
  const concurrency::MutexLock lock(mutex_);
  // The objective at clasp cost 0, by the same mapping that on_lower_bound applies to later
  // bounds.
  known_.lower_bound = context.program.objective.cost_constant;
  // Set directly rather than through keep, so the callback is not called for a solution the search
  // was given.
  if (context.incumbent != nullptr) {
    known_.values = *context.incumbent;
    known_.inner = context.model.has_objective()
                       ? inner_objective(context.model.objective(), *context.incumbent)
                       : 0;
  }
}

bool SharedBest::offer(std::vector<std::int64_t> values, const Solution* drawn_from,
                       Acceptance acceptance) {
  // Comes before the objective and the changes are computed, so that both describe the values that
  // may be kept.
  context_.least.apply(values);
  const auto objective_of = [&](const std::vector<std::int64_t>& solution) -> Int128 {
    return context_.model.has_objective() ? inner_objective(context_.model.objective(), solution)
                                          : 0;
  };
  Int128 inner = objective_of(values);
  const std::vector<std::int32_t> changed =
      drawn_from != nullptr ? changed_variables(drawn_from->values, values)
                            : std::vector<std::int32_t>{};
  const concurrency::MutexLock lock(mutex_);
  // The best was replaced after this neighbourhood was drawn, but the round's changes may still
  // fit the new one. Say it was drawn at 100 and reached 97 while another round reached 95: alone
  // it would be refused, yet its changes laid over the 95 may give 92.
  if (drawn_from != nullptr && known_.values && drawn_from->version != version_) {
    if (std::optional<std::vector<std::int64_t>> merged =
            lay_over(context_.rows, *known_.values, changed, values)) {
      context_.least.apply(*merged);
      if (const Int128 merged_inner = objective_of(*merged); merged_inner < inner) {
        values = std::move(*merged);
        inner = merged_inner;
      }
    }
  }
  if (!improves(inner)) {
    // Equal values move the search to another solution without counting as a gain. known_.values
    // is set here, since improves accepts anything when there is none.
    if (acceptance == Acceptance::kNoWorse && inner == known_.inner && values != *known_.values) {
      // Saved at the first such move only; a later one would overwrite it with values that were
      // never reported.
      if (!reported_) reported_ = std::move(known_.values);
      known_.values = std::move(values);
      ++version_;
    }
    return false;
  }
  LocalSearchRace* race = context_.local_search;
  // Shared before keep, which moves the values away.
  if (race != nullptr && race->running() > 0) race->share(values, inner);
  keep(std::move(values), inner);
  return true;
}

void SharedBest::collect_local_search() {
  LocalSearchRace* race = context_.local_search;
  if (race == nullptr) return;
  std::optional<LocalSearchSolution> found = race->take();
  if (!found) return;
  const concurrency::MutexLock lock(mutex_);
  if (!improves(found->objective)) return;
  keep(std::move(found->values), found->objective);
  if (found->optimal) {
    known_.optimum_known = true;
    known_.optimum_source = "the local search reached the objective's lower bound";
    race->halt();
  }
}

bool SharedBest::has_solution() const {
  const concurrency::MutexLock lock(mutex_);
  return known_.values.has_value();
}

std::optional<SharedBest::Solution> SharedBest::solution() const {
  const concurrency::MutexLock lock(mutex_);
  if (!known_.values) return std::nullopt;
  // A copy with its version, so a round can be drawn from it without the lock and offered back
  // later.
  return Solution{*known_.values, known_.inner, version_};
}

// Needs a solution: without one, the objective compared against is just the initial 0.
Int128 SharedBest::cost_below_best(const AspifProgram& program) const {
  const concurrency::MutexLock lock(mutex_);
  return cost_below(program, known_.inner);
}

Int128 SharedBest::cost_at_most_best(const AspifProgram& program) const {
  const concurrency::MutexLock lock(mutex_);
  // Objectives are whole numbers, so at most the best is the same as below the best plus one.
  return cost_below(program, known_.inner + 1);
}

Int128 SharedBest::cost_below(const AspifProgram& program, Int128 inner) {
  const ObjectiveEncoding& objective = program.objective;
  const Int128 room = inner - objective.cost_constant - 1;
  // With constant 10, unit 5 and objective 32, room is 21 and the cost 4, which stands for 30;
  // cost 5 would be 35. At objective 10 room is -1, and as division rounds toward zero it would
  // give cost 0, which is not below; hence the separate -1.
  return room < 0 ? -1 : room / objective.cost_unit;
}

void SharedBest::raise_lower_bound(Int128 bound) {
  const concurrency::MutexLock lock(mutex_);
  // A later round's clasp may report a weaker bound than an earlier one, so the bound never goes
  // down.
  known_.lower_bound = std::max(known_.lower_bound, bound);
}

bool SharedBest::optimum_known() const {
  const concurrency::MutexLock lock(mutex_);
  return known_.optimum_known;
}

// Only a view of `source` is stored, so the text must outlive this object, as a string literal
// does.
void SharedBest::set_optimum_known(std::string_view source) {
  const concurrency::MutexLock lock(mutex_);
  known_.optimum_known = true;
  known_.optimum_source = source;
}

CpSolverResponse SharedBest::final_response(const SearchOutcome& outcome) const {
  const concurrency::MutexLock lock(mutex_);
  return answer(outcome, SearchResponse::problem_text(known_, outcome));
}

CpSolverResponse SharedBest::final_response(const SearchOutcome& outcome,
                                            const std::string& problem) const {
  const concurrency::MutexLock lock(mutex_);
  return answer(outcome, problem);
}

CpSolverResponse SharedBest::answer(const SearchOutcome& outcome,
                                    const std::string& problem) const {
  if (!reported_) return response_.final_response(known_, outcome, problem);
  // Only the values are swapped: the objective is the same for both, and the bound and the proof
  // still hold.
  BestKnown reported = known_;
  reported.values = *reported_;
  return response_.final_response(reported, outcome, problem);
}

bool SharedBest::improves(Int128 inner) const { return !known_.values || inner < known_.inner; }

void SharedBest::keep(std::vector<std::int64_t> values, Int128 inner) {
  // The new values are reported below, so known_ and what was reported agree again.
  reported_.reset();
  known_.values = std::move(values);
  known_.inner = inner;
  ++version_;
  if (context_.callback != nullptr) {
    // Called under the mutex, so solutions reach the callback one at a time and each better than
    // the last; the callback must not call back into this object.
    context_.callback->on_solution(response_.response_with_solution(known_, FEASIBLE));
  }
}

}  // namespace tessaryn::cp_sat::engine
