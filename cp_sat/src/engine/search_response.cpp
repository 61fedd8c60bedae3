#include "cp_sat/src/engine/search_response.hpp"

#include <algorithm>

#include "cp_sat/src/engine/solution_decoding.hpp"
#include "cp_sat/src/engine/solution_response.hpp"
#include "cp_sat/src/engine/text.hpp"

namespace tessaryn::cp_sat::engine {

std::string SearchResponse::problem_text() const {
  if (outcome_.io_error) return *outcome_.io_error;
  if (outcome_.format_error) return *outcome_.format_error;
  if (outcome_.model_error) return *outcome_.model_error;
  // A clasp ended because the best solution is known optimal has not failed.
  if (outcome_.interrupted || outcome_.optimum_known ||
      outcome_.last_result != ClaspResult::kNone) {
    return "";
  }
  std::string tail = outcome_.error_tail;
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == ' ')) tail.pop_back();
  return tail.empty() ? "clasp ended without a result" : "clasp failed: " + tail;
}

CpSolverResponse SearchResponse::final_response(const std::string& problem) const {
  // Without a solution to show for it, a failed run is the engine's failure.
  if (!outcome_.best_values && !problem.empty()) {
    return internal_failure_response(problem, elapsed_seconds());
  }
  CpSolverResponse response;
  if (outcome_.best_values) {
    response = response_with_solution(proven_optimal() ? OPTIMAL : FEASIBLE);
  } else if (outcome_.full_result == ClaspResult::kUnsatisfiable && problem.empty()) {
    response.set_status(INFEASIBLE);
  } else {
    response.set_status(UNKNOWN);
    response.set_best_objective_bound(bound_value());
  }
  response.set_solution_info(solution_info(problem));
  response.set_wall_time(elapsed_seconds());
  return response;
}

CpSolverResponse SearchResponse::response_with_solution(CpSolverStatus status) const {
  return solution_response(model_, *outcome_.best_values, outcome_.best_inner, status,
                           bound_value(), elapsed_seconds());
}

bool SearchResponse::proven_optimal() const {
  if (!outcome_.best_values || outcome_.io_error || outcome_.model_error || outcome_.format_error) {
    return false;
  }
  // Without a minimize statement every model is optimal.
  return !has_minimize_ || outcome_.optimum_known ||
         outcome_.full_result == ClaspResult::kOptimumFound;
}

double SearchResponse::bound_value() const {
  if (!model_.has_objective()) return 0;
  const Int128 bound = outcome_.best_values ? std::min(outcome_.lower_bound, outcome_.best_inner)
                                            : outcome_.lower_bound;
  return scaled_objective(model_.objective(), bound);
}

std::string SearchResponse::solution_info(const std::string& problem) const {
  std::string info = "clasp";
  if (outcome_.rounds > 1) info += "; " + std::to_string(outcome_.rounds) + " rounds";
  if (outcome_.optimum_known) info += concat("; ", outcome_.optimum_source);
  if (outcome_.reached_deadline) info += "; time limit reached";
  if (outcome_.interrupted && !outcome_.reached_deadline) info += "; stopped";
  if (!problem.empty()) info += "; " + problem;
  return info;
}

double SearchResponse::elapsed_seconds() const {
  return std::chrono::duration<double>(Clock::now() - start_).count();
}

}  // namespace tessaryn::cp_sat::engine
