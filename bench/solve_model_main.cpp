// Solves a serialised CpModelProto through the solver bridge and prints the outcome.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bench/model_file.hpp"
#include "cp_sat/src/ffi/cp_sat_session.hpp"

namespace {

constexpr const char* kUsage =
    "usage: tessaryn_solve_model MODEL_FILE [--time-limit SECONDS] [--workers N] [--core] "
    "[--log] [--quiet]\n";

const char* status_name(tessaryn::cp_sat::CpSolverStatus status) {
  return tessaryn::cp_sat::CpSolverStatus_Name(status).c_str();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tessaryn;
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  cp_sat::SatParameters parameters;
  bool quiet = false;
  // Options start at index 2 because argv[1] is the model file. An option that takes a value but
  // comes last, such as a closing `--workers`, fails its has_value test and ends in the usage
  // message with exit code 2.
  for (int i = 2; i < argc; ++i) {
    const std::string_view option = argv[i];
    const bool has_value = i + 1 < argc;
    if (option == "--time-limit" && has_value) {
      parameters.set_max_time_in_seconds(std::strtod(argv[++i], nullptr));
    } else if (option == "--workers" && has_value) {
      parameters.set_num_workers(std::atoi(argv[++i]));
    } else if (option == "--core") {
      parameters.set_optimize_with_core(true);
    } else if (option == "--log") {
      parameters.set_log_search_progress(true);
    } else if (option == "--quiet") {
      quiet = true;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  auto model = bench::read_model_file(argv[1]);
  if (!model) {
    std::fprintf(stderr, "tessaryn_solve_model: %s\n", model.error().c_str());
    return 1;
  }
  int solutions = 0;
  // A negative time means no solution yet, so only the first callback sets it and the line for it
  // is left out when none came.
  double first = -1;
  // The callback updates the counters above by reference while the solve runs; they are read again
  // only after it has returned.
  const auto answer = cp_sat::CpSatSession().solve_with_callback(
      *model, parameters, [&](const cp_sat::CpSolverResponse& solution) {
        ++solutions;
        if (first < 0) first = solution.wall_time();
        if (!quiet) {
          std::printf("solution %d at %.3f s: objective %.0f, bound %.0f\n", solutions,
                      solution.wall_time(), solution.objective_value(),
                      solution.best_objective_bound());
        }
      });
  if (!answer) {
    std::fprintf(stderr, "solve failed: %s\n", answer.error().cause.c_str());
    return 1;
  }
  const cp_sat::CpSolverResponse& response = *answer;
  std::printf("status: %s\n", status_name(response.status()));
  // Seventeen significant digits are enough to tell any two doubles apart, while the progress
  // lines round to whole numbers.
  std::printf("objective: %.17g\n", response.objective_value());
  std::printf("bound: %.17g\n", response.best_objective_bound());
  std::printf("solutions: %d\n", solutions);
  if (first >= 0) std::printf("first solution: %.3f s\n", first);
  std::printf("wall time: %.3f s\n", response.wall_time());
  std::printf("info: %s\n", response.solution_info().c_str());
  // Any answer from the solver exits with 0, whatever its status; the status line tells an
  // infeasible model from a solved one.
  return 0;
}
