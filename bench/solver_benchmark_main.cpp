// Solver bridge benchmark on generated timetable models. Per size: time to the first solution
// and to the first one without shortfall, objective after 5 s and after the budget, the bound,
// stop latency, and the overhead of the bridge against bare clasp on the same program.

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/bare_clasp.hpp"
#include "bench/table_cells.hpp"
#include "bench/timetable_model.hpp"
#include "cp_sat/src/engine/aspif_translation.hpp"
#include "cp_sat/src/engine/clasp_arguments.hpp"
#include "cp_sat/src/engine/clasp_output_parser.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/ffi/cp_sat_session.hpp"
#include "cp_sat/src/platform/available_threads.hpp"

namespace tessaryn::bench {
namespace {

using Clock = std::chrono::steady_clock;
namespace engine = cp_sat::engine;

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Options {
  std::vector<TimetableSize> sizes;
  double budget = 30;
  double early = 5;
  int workers = 0;  // 0: the bridge's default
  bool core = false;
};

// Without a limit the solve has no time limit set here: stop_latency ends it through the session,
// and bare_clasp hands the budget to its runner instead.
cp_sat::SatParameters parameters(const Options& options, std::optional<double> limit) {
  cp_sat::SatParameters parameters;
  parameters.set_num_workers(options.workers);
  if (limit) parameters.set_max_time_in_seconds(*limit);
  if (options.core) parameters.set_optimize_with_core(true);
  return parameters;
}

// NaN marks a measure that was never taken and becomes "-" in the table, so it cannot be mistaken
// for a real zero.
struct Outcome {
  double first = NAN;           // seconds to the first solution
  double first_complete = NAN;  // seconds to the first solution with every lesson placed
  double objective_early = NAN;
  double objective_final = NAN;
  double bound = NAN;
  std::string status;
  int solutions = 0;
};

// Fills the outcome from two sources: the callback takes the times and the early objective as
// solutions arrive, and the final answer gives status, objective and bound.
Outcome budget_run(const TimetableModel& timetable, const Options& options) {
  Outcome outcome;
  const auto answer = cp_sat::CpSatSession().solve_with_callback(
      timetable.model, parameters(options, options.budget),
      [&](const cp_sat::CpSolverResponse& solution) {
        ++outcome.solutions;
        if (std::isnan(outcome.first)) outcome.first = solution.wall_time();
        // The shortfalls are summed over the whole timetable, so 0, 2, 0 gives 2 and the solution
        // does not count as complete.
        std::int64_t shortfall = 0;
        for (std::int32_t var : timetable.shortfalls) shortfall += solution.solution(var);
        if (shortfall == 0 && std::isnan(outcome.first_complete)) {
          outcome.first_complete = solution.wall_time();
        }
        // Each solution in time overwrites the one before, so the last one stands: with `early` at
        // 5, solutions at 1.2 s, 4.8 s and 6.1 s leave the objective of the one at 4.8 s.
        if (solution.wall_time() <= options.early)
          outcome.objective_early = solution.objective_value();
      });
  if (!answer) {
    outcome.status = "failed: " + answer.error().cause;
    return outcome;
  }
  const cp_sat::CpSolverResponse& response = *answer;
  outcome.status = cp_sat::CpSolverStatus_Name(response.status());
  // An answer without a solution keeps NaN here, as its objective value would describe no
  // timetable.
  if (!response.solution().empty()) outcome.objective_final = response.objective_value();
  outcome.bound = response.best_objective_bound();
  // When optimality is proven within the early limit but no callback recorded an objective in that
  // time, the final objective is also the early one.
  if (response.status() == cp_sat::OPTIMAL && std::isnan(outcome.objective_early) &&
      response.wall_time() <= options.early) {
    outcome.objective_early = response.objective_value();
  }
  return outcome;
}

// Seconds from the stop request, one second after the first solution, to the solve's return.
double stop_latency(const TimetableModel& timetable, const Options& options) {
  const cp_sat::CpSatSession session;
  std::promise<void> first;
  bool told = false;
  Clock::time_point stopped_at{};
  // The stopper sleeps on the future until the callback reports a solution. It writes
  // `stopped_at`, which this function reads only after the join, so the two threads never touch it
  // at once.
  std::thread stopper([&, found = first.get_future()] {
    found.wait();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    stopped_at = Clock::now();
    session.stop();
  });
  session.solve_with_callback(timetable.model, parameters(options, std::nullopt),
                              [&](const cp_sat::CpSolverResponse&) {
                                // Later solutions must not set the promise again, since a second
                                // set_value throws; the exchange lets only the first one through.
                                if (!std::exchange(told, true)) first.set_value();
                              });
  // Taken before the join, so that waiting for the stopper thread is not counted as latency.
  const auto returned = Clock::now();
  // If the solve returned without any solution, the stopper is still waiting on the future, and
  // the join below would never end without this.
  if (!told) first.set_value();
  stopper.join();
  return std::chrono::duration<double>(returned - stopped_at).count();
}

struct BareRun {
  double translation = NAN;  // seconds to translate the model
  double first = NAN;        // seconds from the start of clasp to its first model
  std::size_t program_bytes = 0;
};

// Only the fact that a model arrived matters here, so its values, the bounds and the other lines
// are dropped. The stop condition in bare_clasp reads `seen`.
class FirstModel final : public engine::ClaspOutputListener {
 public:
  void on_model(std::span<const std::int32_t>) override { seen = true; }
  void on_lower_bound(std::int64_t) override {}
  void on_other_line(std::string_view) override {}
  bool seen = false;
};

// clasp on the same program and arguments, reading it from a file, until its first model.
BareRun bare_clasp(const TimetableModel& timetable, const Options& options) {
  BareRun run;
  const auto start = Clock::now();
  auto program = engine::translate_to_aspif(timetable.model);
  run.translation = since(start);
  // A model that cannot be translated still reports the time spent on it; the first model stays
  // NaN and the program size 0.
  if (!program) return run;
  run.program_bytes = program->text.size();
  // The process id keeps benchmarks running at the same time from writing over each other's
  // program.
  const std::string path = "/tmp/tessaryn_bench_" + std::to_string(::getpid()) + ".aspif";
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before clasp opens it.
  std::ofstream(path, std::ios::binary) << engine::complete_program(*program, program->hint_text);
  const auto settings =
      engine::search_settings(parameters(options, std::nullopt), cp_sat::platform::available_threads());
  std::vector<std::string> arguments =
      engine::clasp_arguments(settings, !program->hint_text.empty(), 0);
  arguments.push_back(path);
  FirstModel listener;
  // The clock starts after translation and file writing, so neither counts towards the first
  // model.
  const auto launched = Clock::now();
  run_bare_clasp(arguments, listener, options.budget, [&] { return listener.seen; });
  if (listener.seen) run.first = since(launched);
  std::remove(path.c_str());
  return run;
}

// Returns none for an unknown option, a missing value or an unknown size name, which main answers
// with the usage text. `--size` may be repeated, and each use adds a table row in the order given.
std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    const bool has_value = i + 1 < argc;
    if (option == "--size" && has_value) {
      auto size = find_timetable_size(argv[++i]);
      if (!size) return std::nullopt;
      options.sizes.push_back(*size);
    } else if (option == "--budget" && has_value) {
      options.budget = std::strtod(argv[++i], nullptr);
    } else if (option == "--early" && has_value) {
      options.early = std::strtod(argv[++i], nullptr);
    } else if (option == "--workers" && has_value) {
      options.workers = std::atoi(argv[++i]);
    } else if (option == "--core") {
      options.core = true;
    } else {
      return std::nullopt;
    }
  }
  if (options.sizes.empty())
    options.sizes.assign(std::begin(kTimetableSizes), std::end(kTimetableSizes));
  return options;
}

}  // namespace
}  // namespace tessaryn::bench

int main(int argc, char** argv) {
  using namespace tessaryn::bench;
  const auto options = parse_options(argc, argv);
  if (!options) {
    std::fputs(
        "usage: tessaryn_solver_benchmark [--size small|medium|large]... [--budget SECONDS] "
        "[--early SECONDS] [--workers N] [--core]\n",
        stderr);
    return 2;
  }
  // The two objective columns take their headings from the options: the defaults give "objective 5
  // s" and "objective 30 s".
  std::printf(
      "| size | lessons | variables | first solution | no shortfall | objective %.0f s | "
      "objective %.0f s | bound | status | stop latency | bare clasp first model | "
      "translation | program |\n",
      options->early, options->budget);
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const TimetableSize& size : options->sizes) {
    // One model serves all three measurements, so the figures in a row belong to the same problem.
    // The runs follow one another and do not compete for threads.
    const TimetableModel timetable = make_timetable_model(size, 1);
    const Outcome outcome = budget_run(timetable, *options);
    const double latency = stop_latency(timetable, *options);
    const BareRun bare = bare_clasp(timetable, *options);
    std::printf(
        "| %s | %d | %d | %s | %s | %s | %s | %s | %s | %s | %s | %s | %.1f MB |\n", size.name,
        timetable.lessons, timetable.model.variables_size(), seconds_text(outcome.first).c_str(),
        seconds_text(outcome.first_complete).c_str(), number_text(outcome.objective_early).c_str(),
        number_text(outcome.objective_final).c_str(), number_text(outcome.bound).c_str(),
        outcome.status.c_str(), seconds_text(latency).c_str(), seconds_text(bare.first).c_str(),
        seconds_text(bare.translation).c_str(), static_cast<double>(bare.program_bytes) / 1e6);
    // Each row shows as soon as its size is done, even when the output goes to a pipe or file and
    // would otherwise be buffered.
    std::fflush(stdout);
  }
  return 0;
}
