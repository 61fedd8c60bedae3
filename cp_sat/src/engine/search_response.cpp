#include "cp_sat/src/engine/search_response.hpp"

#include <algorithm>
#include <string_view>

#include "cp_sat/src/engine/solution_decoding.hpp"
#include "cp_sat/src/engine/solution_response.hpp"
#include "cp_sat/src/engine/text.hpp"

namespace tessaryn::cp_sat::engine {

namespace {

// How clasp begins the line of an error that ended it.
constexpr std::string_view kClaspErrorMark = "*** ERROR";

}  // namespace

std::string SearchResponse::problem_text(const BestKnown& best, const SearchOutcome& outcome) {
  if (outcome.thread_failure) return *outcome.thread_failure;
  if (outcome.io_error) return *outcome.io_error;
  if (outcome.format_error) return *outcome.format_error;
  if (outcome.model_error) return *outcome.model_error;
  // A clasp ended because the best solution is known optimal has not failed.
  if (outcome.interrupted || best.optimum_known) return "";
  std::string tail = outcome.error_tail;
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == ' ')) tail.pop_back();
  // Out of memory, clasp reports its error and then a result line (UNKNOWN) all the same.
  const bool reported_error = tail.find(kClaspErrorMark) != std::string::npos;
  if (outcome.last_result != ClaspResult::kNone && !reported_error) return "";
  if (!tail.empty()) return "clasp failed: " + tail;
  return "clasp ended without a result" + (outcome.ending.empty() ? "" : ": " + outcome.ending);
}

CpSolverResponse SearchResponse::final_response(const BestKnown& best, const SearchOutcome& outcome,
                                                const std::string& problem) const {
  // Without a solution to show for it, a failed run is the engine's failure.
  if (!best.values && !problem.empty()) {
    return internal_failure_response(problem, elapsed_seconds());
  }
  CpSolverResponse response;
  if (best.values) {
    response = response_with_solution(best, proven_optimal(best, outcome) ? OPTIMAL : FEASIBLE);
  } else if (outcome.full_result == ClaspResult::kUnsatisfiable && problem.empty()) {
    response.set_status(INFEASIBLE);
  } else {
    response.set_status(UNKNOWN);
    response.set_best_objective_bound(bound_value(best));
  }
  response.set_solution_info(solution_info(best, outcome, problem));
  response.set_wall_time(elapsed_seconds());
  return response;
}

CpSolverResponse SearchResponse::response_with_solution(const BestKnown& best,
                                                        CpSolverStatus status) const {
  return solution_response(model_, *best.values, best.inner, status, bound_value(best),
                           elapsed_seconds());
}

bool SearchResponse::proven_optimal(const BestKnown& best, const SearchOutcome& outcome) const {
  if (!best.values || outcome.thread_failure || outcome.io_error || outcome.model_error ||
      outcome.format_error) {
    return false;
  }
  // Without a minimize statement every model is optimal.
  return !has_minimize_ || best.optimum_known || outcome.full_result == ClaspResult::kOptimumFound;
}

double SearchResponse::bound_value(const BestKnown& best) const {
  if (!model_.has_objective()) return 0;
  const Int128 bound = best.values ? std::min(best.lower_bound, best.inner) : best.lower_bound;
  return scaled_objective(model_.objective(), bound);
}

std::string SearchResponse::solution_info(const BestKnown& best, const SearchOutcome& outcome,
                                          const std::string& problem) {
  std::string info = "clasp";
  if (outcome.rounds > 1) info += "; " + std::to_string(outcome.rounds) + " rounds";
  if (best.optimum_known) info += concat("; ", best.optimum_source);
  if (outcome.reached_deadline) info += "; time limit reached";
  if (outcome.interrupted && !outcome.reached_deadline) info += "; stopped";
  // A failure after a solution says so as a failure without one does.
  if (!problem.empty()) info += concat("; ", kInternalFailure, problem);
  return info;
}

double SearchResponse::elapsed_seconds() const {
  return std::chrono::duration<double>(Clock::now() - start_).count();
}

}  // namespace tessaryn::cp_sat::engine
