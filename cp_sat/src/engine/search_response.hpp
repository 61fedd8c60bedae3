#pragma once

// What a search has found and how it ended, and the responses built from it.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cp_sat/src/engine/clasp_output_parser.hpp"
#include "cp_sat/src/engine/engine_common.hpp"

namespace tessaryn::cp_sat::engine {

struct SearchOutcome {
  std::optional<std::vector<std::int64_t>> best_values;
  Int128 best_inner = 0;
  Int128 lower_bound = 0;                        // on the inner objective
  int rounds = 0;                                // whose clasp was started
  bool optimum_known = false;                    // a solution no assignment can beat was found
  std::string_view optimum_source;               // how that is known
  ClaspResult full_result = ClaspResult::kNone;  // of the last round over the whole model
  ClaspResult last_result = ClaspResult::kNone;  // of the last round's clasp
  bool interrupted = false;                      // stopped or out of time
  bool reached_deadline = false;
  std::optional<std::string> io_error;
  std::optional<std::string> model_error;
  std::optional<std::string> format_error;
  std::string error_tail;  // the last bytes clasp wrote to its error output
};

// The responses of one search, from its outcome as it stands when asked.
class SearchResponse {
 public:
  using Clock = std::chrono::steady_clock;

  // The model and outcome must outlive the builder; `has_minimize`: the program minimises.
  SearchResponse(const CpModelProto& model, bool has_minimize, Clock::time_point start,
                 const SearchOutcome& outcome)
      : model_(model), has_minimize_(has_minimize), start_(start), outcome_(outcome) {}

  // What went wrong, for solution_info; empty when the run was sound.
  std::string problem_text() const;
  CpSolverResponse final_response(const std::string& problem) const;
  // The best solution with the given status.
  CpSolverResponse response_with_solution(CpSolverStatus status) const;

 private:
  bool proven_optimal() const;
  // The best proven bound, never beyond the best solution found.
  double bound_value() const;
  std::string solution_info(const std::string& problem) const;
  double elapsed_seconds() const;

  const CpModelProto& model_;
  const bool has_minimize_;
  const Clock::time_point start_;
  const SearchOutcome& outcome_;
};

}  // namespace tessaryn::cp_sat::engine
