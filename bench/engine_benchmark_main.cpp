// The solver bridge against bare clasp on the optimizer's own models. For each model file
// (with its .shortfalls beside it): through the bridge, the time to the first solution that
// drops no lesson, the objective at each checkpoint and the bound; then the plain aspif
// translation (the model's own domains) solved by bare clasp, read from a file, with the same
// threads under each configuration; and the ratios against the configuration that reaches complete
// rosters fastest in total.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/bare_clasp.hpp"
#include "bench/model_file.hpp"
#include "bench/table_cells.hpp"
#include "cp_sat/src/engine/aspif_translation.hpp"
#include "cp_sat/src/engine/clasp_output_parser.hpp"
#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/local_search.hpp"
#include "cp_sat/src/engine/model_validation.hpp"
#include "cp_sat/src/engine/solution_check.hpp"
#include "cp_sat/src/engine/solution_decoding.hpp"
#include "cp_sat/src/ffi/cp_sat_session.hpp"

namespace tessaryn::bench {
namespace {

using Clock = std::chrono::steady_clock;
namespace engine = cp_sat::engine;

// Reads the steady clock, so a change of the system time during a run cannot make a measured time
// jump or turn negative.
double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The defaults are what a run given only model files uses. parse_options guarantees at least one
// thread and at least one model, checkpoint and configuration. Later code relies on this when it
// takes the last checkpoint as a time limit and picks a best configuration.
struct Options {
  std::vector<std::string> models;
  std::vector<double> checkpoints = {5, 30, 120};
  // Besides limiting each run of bare clasp, this caps the search for a complete roster in
  // print_timeline, and it stands in for the time of a model that a configuration never completes.
  double bare_budget = 30;
  int threads = 2;
  std::vector<std::string> configurations = {"auto",  "frumpy", "jumpy",
                                             "handy", "crafty", "trendy"};
  bool bridge = true;
  bool keep_programs = false;  // the aspif program beside each model file
  // Bare clasp reads the plain translation, without the bridge's narrowed domains, unless set.
  bool bare_narrowed = false;
  // The native local search alone for this many seconds per model, instead of everything else.
  double local_search_seconds = 0;
  bool timeline = false;  // where the time of a solve goes, instead of everything else
};

// The shortfalls are indices into the model's variables. load checks their range, so later code
// can index a solution with them directly.
struct BenchModel {
  std::string name;
  cp_sat::CpModelProto model;
  std::vector<std::int32_t> shortfalls;
};

// Solutions as they came: time, objective, and whether every lesson is placed.
struct Timeline {
  struct Point {
    double seconds;
    double objective;
    bool complete;
  };
  std::vector<Point> points;
  // NAN means not known: the run reported no bound. The same convention serves every time and
  // objective here, and it spreads through sums and ratios instead of passing for a real zero.
  double bound = NAN;
  double reading_done = NAN;  // when clasp had read and prepared the program
  std::string status;

  void add(double seconds, double objective, bool complete) {
    points.push_back({seconds, objective, complete});
  }
  // Points are kept in the order they arrived, so the first complete one is also the earliest. NAN
  // means no solution placed every lesson.
  double first_complete() const {
    for (const Point& point : points) {
      if (point.complete) return point.seconds;
    }
    return NAN;
  }
  // The lowest objective among the solutions found by then, complete or not; lower counts as
  // better. With 90 at 2 s, 70 at 8 s and 60 at 40 s, asking for 30 gives 70, and asking for 1
  // gives NAN.
  double objective_at(double seconds) const {
    double best = NAN;
    for (const Point& point : points) {
      // The negated comparison lets the first point in: while best is NAN, `objective >= best` is
      // false. Written as `objective < best`, it would also be false and no point would ever be
      // taken.
      if (point.seconds <= seconds && !(point.objective >= best)) best = point.objective;
    }
    return best;
  }
};

// The values must cover every variable of the model, in its order. A model with an empty shortfall
// list counts as complete with any solution.
bool drops_no_lesson(const BenchModel& model, std::span<const std::int64_t> values) {
  return std::ranges::all_of(model.shortfalls, [&](std::int32_t var) { return values[var] == 0; });
}

// One solve gives all the checkpoint columns: it runs up to the last checkpoint, and objective_at
// later reads the earlier ones from the recorded points. The time limit is the largest checkpoint
// because parse_options sorts them.
Timeline bridge_run(const BenchModel& model, const Options& options) {
  Timeline timeline;
  cp_sat::SatParameters parameters;
  parameters.set_num_workers(options.threads);
  parameters.set_max_time_in_seconds(options.checkpoints.back());
  const auto response = cp_sat::CpSatSession().solve_with_callback(
      model.model, parameters, [&](const cp_sat::CpSolverResponse& solution) {
        // The time is the solver's own wall time as carried in the solution, not a clock read
        // here, so the work done in this callback is not added to it.
        timeline.add(solution.wall_time(), solution.objective_value(),
                     drops_no_lesson(model, engine::as_span(solution.solution())));
      }).value();
  timeline.status = cp_sat::CpSolverStatus_Name(response.status());
  timeline.bound = response.best_objective_bound();
  return timeline;
}

// Seconds from a stop request, `delay` seconds into the solve (in the translation, while clasp
// reads the program, or in the search), to the solve's return.
double stop_latency(const BenchModel& model, const Options& options, double delay) {
  const cp_sat::CpSatSession session;
  cp_sat::SatParameters parameters;
  parameters.set_num_workers(options.threads);
  parameters.set_max_time_in_seconds(options.checkpoints.back());
  Clock::time_point stopped_at{};
  // The stopper calls stop on the session that the main thread is solving with. Its delay counts
  // from about the thread's start, just before the solve is called.
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::duration<double>(delay));
    stopped_at = Clock::now();
    session.stop();
  });
  session.solve(model.model, parameters);
  // The return time is taken before the join; otherwise a solve that ended early would be charged
  // for the stopper's remaining sleep. The join must still come before stopped_at is read, since
  // the other thread writes it. With a delay of 0.3 s, a solve returning at 0.35 s gives 0.05, and
  // one returning at 0.2 s gives 0.
  const auto returned = Clock::now();
  stopper.join();
  // A solve that ended before the stop has nothing to answer.
  return returned < stopped_at ? 0 : std::chrono::duration<double>(returned - stopped_at).count();
}

// Turns clasp's output into a Timeline while clasp runs. It keeps references to the model, the
// program and the timeline, so all three must outlive it, and the program must be the one clasp
// was given, since its atoms are decoded through it.
class TimelineListener final : public engine::ClaspOutputListener {
 public:
  TimelineListener(const BenchModel& model, const engine::AspifProgram& program,
                   Clock::time_point start, Timeline& timeline)
      : model_(model), program_(program), start_(start), timeline_(timeline) {}

  void on_model(std::span<const std::int32_t> true_atoms) override {
    // Taken before the decoding, so that turning atoms into values does not count as solving time.
    const double seconds = since(start_);
    auto values = engine::decode_solution(true_atoms, program_);
    // A set of atoms that does not decode to a solution leaves no point in the timeline.
    if (!values) return;
    const auto& objective = model_.model.objective();
    timeline_.add(seconds,
                  engine::scaled_objective(objective, engine::inner_objective(objective, *values)),
                  drops_no_lesson(model_, *values));
  }
  // clasp counts in units of cost_unit above cost_constant, so its bound is turned back into the
  // model's inner objective before scaling. With a unit of 5, a constant of -20 and a cost of 7,
  // the inner bound is 15. The product is formed in 128 bits so that a large cost cannot overflow.
  // Each new bound replaces the last.
  void on_lower_bound(std::int64_t cost) override {
    const auto& encoding = program_.objective;
    const engine::Int128 inner = engine::Int128{encoding.cost_unit} * cost + encoding.cost_constant;
    timeline_.bound = engine::scaled_objective(model_.model.objective(), inner);
  }
  void on_other_line(std::string_view line) override {
    // clasp prints this line once it has read and prepared the program and the search begins, so
    // the time includes starting the process.
    if (line == "Solving...") timeline_.reading_done = since(start_);
  }

 private:
  const BenchModel& model_;
  const engine::AspifProgram& program_;
  Clock::time_point start_;
  Timeline& timeline_;
};

// clasp alone on the program file, from its start (which includes reading the program) until
// the budget, the proof, or its end; `with_signs` when the file has sign modifiers.
Timeline bare_run(const BenchModel& model, const engine::AspifProgram& program,
                  const std::string& path, const std::string& configuration, const Options& options,
                  bool with_signs) {
  Timeline timeline;
  // With --quiet=0 clasp prints every model it finds, not just the last, which the timeline needs
  // for its earlier points.
  std::vector<std::string> arguments = {"clasp", "--quiet=0"};
  // A configuration is a name or a list of clasp options.
  if (configuration.starts_with("--")) {
    // The words are split at white space only, so an option cannot contain a space and quotes have
    // no special meaning. "--opt-strategy=usc --restarts=no" becomes two arguments.
    std::istringstream words(configuration);
    for (std::string word; words >> word;) arguments.push_back(word);
  } else {
    arguments.push_back("--configuration=" + configuration);
  }
  if (options.threads > 1)
    arguments.push_back("--parallel-mode=" + std::to_string(options.threads));
  // clasp follows the program's heuristic modifiers only under its Domain heuristic, so a file
  // that carries them needs this option whatever the configuration.
  if (with_signs) arguments.push_back("--heuristic=Domain");
  arguments.push_back(path);
  // The clock starts here, before clasp is located and started, so the first times include both as
  // well as the reading of the file.
  TimelineListener listener(model, program, Clock::now(), timeline);
  const engine::ClaspResult result = run_bare_clasp(arguments, listener, options.bare_budget);
  // A proven optimum is the last model printed, so its objective is also the bound. Without a
  // proof the bound stays at the last lower bound reported, or NAN. A run without any model has no
  // last point to read.
  if (result == engine::ClaspResult::kOptimumFound && !timeline.points.empty()) {
    timeline.bound = timeline.points.back().objective;
  }
  return timeline;
}

// The local search alone on the narrowed domains, every solution checked against the model.
Timeline local_search_run(const BenchModel& model, double seconds) {
  Timeline timeline;
  const auto start = Clock::now();
  const engine::Domains domains = engine::propagate_domains(model.model);
  const double narrowed = since(start);
  // The search starts from the narrowed domains, and the clock has been running since before the
  // narrowing, so each solution's time includes both preparations.
  engine::LocalSearch search(model.model, domains, 1);
  std::printf("  %s: domains narrowed after %.3f s, search ready after %.3f s\n",
              model.name.c_str(), narrowed, since(start));
  bool broken = false;
  // Every solution is recorded, even one that violates the model, but a single violation marks the
  // whole run as broken for good.
  const auto sink = [&](std::span<const std::int64_t> values, engine::Int128 inner) {
    if (engine::find_solution_violation(model.model, values)) broken = true;
    timeline.add(since(start), engine::scaled_objective(model.model.objective(), inner),
                 drops_no_lesson(model, values));
  };
  // The search works in slices and the clock is read between them, so a run may go past its time
  // by up to one slice. It also ends when run returns false.
  while (since(start) < seconds && search.run(1000, sink)) {
  }
  timeline.status = broken ? "broken solution" : "sound";
  return timeline;
}

// Where the time of one solve goes, each step of the bridge's native side timed alone in
// order: the parse of the serialised model, its validation, the narrowing of the domains, the
// local search (setup, first complete roster), the translation and the program text; then
// clasp on the bridge's program (from a file) against bare clasp on the plain translation:
// when each has read and prepared its program, and its first complete roster.
void print_timeline(const BenchModel& model, const Options& options) {
  std::string bytes;
  // The bytes are made before the clock starts: only the parse is measured, not the serialisation.
  model.model.SerializeToString(&bytes);
  auto start = Clock::now();
  cp_sat::CpModelProto parsed;
  parsed.ParseFromString(bytes);
  const double parse = since(start);
  start = Clock::now();
  const bool valid = !engine::find_model_error(parsed);
  const double validation = since(start);
  start = Clock::now();
  // These domains are kept for the translation further down, which takes them over. The local
  // search below gets the model's own domains instead, so this narrowing is not part of its time.
  engine::Domains domains = engine::propagate_domains(parsed);
  const double narrowing = since(start);
  start = Clock::now();
  engine::LocalSearch search(parsed, engine::model_domains(parsed), 1);
  const double search_ready = since(start);
  double search_complete = NAN;
  // The clock is not restarted after the setup, so the time to a complete roster includes the time
  // until the search was ready. The loop ends at the first complete roster, at the bare budget or
  // when the search gives up; in the last two cases the time stays NAN.
  while (std::isnan(search_complete) && since(start) < options.bare_budget &&
         search.run(256, [&](std::span<const std::int64_t> values, engine::Int128) {
           if (drops_no_lesson(model, values)) search_complete = since(start);
         })) {
  }
  start = Clock::now();
  auto program = engine::translate_to_aspif(parsed, std::move(domains), nullptr);
  const double translation = since(start);
  // An invalid model or a failed translation gives no row in the table.
  if (!valid || !program) return;
  start = Clock::now();
  const std::string text =
      engine::complete_program(*program, program->objective_signs + program->hint_text);
  const double program_text = since(start);
  // The process id keeps two benchmarks running at once from overwriting each other's programs.
  const std::string path = "/tmp/tessaryn_engine_timeline_" + std::to_string(::getpid());
  // The unnamed stream is closed at the end of this statement, so the whole program is on disk
  // before clasp opens it. A named stream could still hold its last part in its buffer.
  std::ofstream(path + ".bridge.aspif", std::ios::binary | std::ios::trunc) << text;
  const Timeline ours = bare_run(model, *program, path + ".bridge.aspif", "auto", options, true);
  auto plain = engine::translate_to_aspif(model.model, engine::DomainNarrowing::kModelDomains);
  std::ofstream(path + ".aspif", std::ios::binary | std::ios::trunc)
      << engine::complete_program(*plain, plain->hint_text);
  const Timeline theirs =
      bare_run(model, *plain, path + ".aspif", "auto", options, !plain->hint_text.empty());
  std::remove((path + ".bridge.aspif").c_str());
  std::remove((path + ".aspif").c_str());
  std::printf("| %s | %s | %s | %s | %s / %s | %s | %s | %s / %s | %s / %s |\n", model.name.c_str(),
              seconds_text(parse).c_str(), seconds_text(validation).c_str(),
              seconds_text(narrowing).c_str(), seconds_text(search_ready).c_str(),
              seconds_text(search_complete).c_str(), seconds_text(translation).c_str(),
              seconds_text(program_text).c_str(), seconds_text(ours.reading_done).c_str(),
              seconds_text(ours.first_complete()).c_str(),
              seconds_text(theirs.reading_done).c_str(),
              seconds_text(theirs.first_complete()).c_str());
  std::fflush(stdout);
}

// Below 1 the bridge took less time or reached a lower objective: 3 against 4 gives 0.75. A value
// that is not known, or a divisor of zero or less, gives "-".
std::string ratio_text(double ours, double theirs) {
  if (std::isnan(ours) || std::isnan(theirs) || theirs <= 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", ours / theirs);
  return text;
}

// Prints its own message on failure, so the caller only has to stop. A model without a readable
// .shortfalls file is an error, because without it every solution would count as complete.
std::optional<BenchModel> load(const std::string& path) {
  auto model = read_model_file(path);
  if (!model) {
    std::fprintf(stderr, "%s\n", model.error().c_str());
    return std::nullopt;
  }
  BenchModel bench{std::filesystem::path(path).stem().string(), std::move(*model), {}};
  std::filesystem::path shortfalls = path;
  shortfalls.replace_extension(".shortfalls");
  std::ifstream in(shortfalls);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", shortfalls.c_str());
    return std::nullopt;
  }
  for (std::int32_t var = 0; in >> var;) {
    // Checked once here, because drops_no_lesson uses these numbers as indices without a check of
    // its own.
    if (var < 0 || var >= bench.model.variables_size()) {
      std::fprintf(stderr, "%s: variable %d out of range\n", shortfalls.c_str(), var);
      return std::nullopt;
    }
    bench.shortfalls.push_back(var);
  }
  return bench;
}

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> items;
  std::string item;
  // The separator added at the end closes the last item, which would otherwise be lost. Empty
  // items are left out, so "5,,30," gives 5 and 30.
  for (char c : std::string(text) + separator) {
    if (c != separator) {
      item.push_back(c);
    } else if (!item.empty()) {
      items.push_back(std::move(item));
      // A moved-from string has no defined content, so it is cleared before the next item is
      // gathered.
      item.clear();
    }
  }
  return items;
}

std::vector<double> parse_list(std::string_view text) {
  std::vector<double> values;
  for (const std::string& item : split(text, ','))
    values.push_back(std::strtod(item.c_str(), nullptr));
  return values;
}

std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    // A value option at the very end of the command line matches no branch that needs a value. It
    // falls through to the last one and leads to the usage text, so argv is never read past its
    // end.
    const bool has_value = i + 1 < argc;
    if (option == "--threads" && has_value) {
      options.threads = std::atoi(argv[++i]);
    } else if (option == "--checkpoints" && has_value) {
      options.checkpoints = parse_list(argv[++i]);
    } else if (option == "--bare-budget" && has_value) {
      options.bare_budget = std::strtod(argv[++i], nullptr);
    } else if (option == "--configurations" && has_value) {
      // Split at semicolons, which leaves commas and spaces free for use inside one configuration:
      // "auto;--restarts=no --opt-strategy=usc" is two configurations.
      options.configurations = split(argv[++i], ';');
    } else if (option == "--no-bridge") {
      options.bridge = false;
    } else if (option == "--keep-programs") {
      options.keep_programs = true;
    } else if (option == "--local-search" && has_value) {
      options.local_search_seconds = std::strtod(argv[++i], nullptr);
    } else if (option == "--timeline") {
      options.timeline = true;
    } else if (option == "--bare-narrowed") {
      options.bare_narrowed = true;
    } else if (!option.starts_with("--")) {
      options.models.emplace_back(option);
    } else {
      return std::nullopt;
    }
  }
  if (options.models.empty() || options.checkpoints.empty() || options.threads < 1 ||
      options.configurations.empty()) {
    return std::nullopt;
  }
  // bridge_run takes the last checkpoint as its time limit, so the largest must come last in
  // whatever order they were given.
  std::ranges::sort(options.checkpoints);
  return options;
}

}  // namespace
}  // namespace tessaryn::bench

int main(int argc, char** argv) {
  using namespace tessaryn::bench;
  const auto options = parse_options(argc, argv);
  if (!options) {
    std::fputs(
        "usage: tessaryn_engine_benchmark MODEL_FILE... [--threads N] [--checkpoints 5,30,120] "
        "[--bare-budget SECONDS] [--configurations \"auto;frumpy;--OPTION ...\"] [--no-bridge] "
        "[--keep-programs] [--bare-narrowed] [--local-search SECONDS] [--timeline]\n",
        stderr);
    return 2;
  }
  std::vector<BenchModel> models;
  // Every model is loaded before anything is solved, so a bad file ends the program at once and
  // not after minutes of runs. It also keeps `models` in step with `options->models`, which the
  // kept programs rely on for their paths.
  for (const std::string& path : options->models) {
    auto model = load(path);
    if (!model) return 1;
    models.push_back(std::move(*model));
  }

  // The timeline mode comes first, then the local search; each replaces all that follows, and with
  // both options given only the timeline runs.
  if (options->timeline) {
    std::printf(
        "timeline, %d clasp threads\n\n| model | parse | validation | narrowing | local search "
        "ready / complete roster | translation | program text | clasp on the bridge's program: "
        "read / complete roster | bare clasp: read / complete roster |\n"
        "|---|---|---|---|---|---|---|---|---|\n",
        options->threads);
    for (const BenchModel& model : models) print_timeline(model, *options);
    return 0;
  }
  if (options->local_search_seconds > 0) {
    std::printf("local search alone, %.0f s\n\n", options->local_search_seconds);
    for (const BenchModel& model : models) {
      const Timeline run = local_search_run(model, options->local_search_seconds);
      std::printf("| %s | first %s | complete %s | solutions %zu | last %s at %s | %s |\n",
                  model.name.c_str(),
                  seconds_text(run.points.empty() ? NAN : run.points.front().seconds).c_str(),
                  seconds_text(run.first_complete()).c_str(), run.points.size(),
                  number_text(run.points.empty() ? NAN : run.points.back().objective).c_str(),
                  seconds_text(run.points.empty() ? NAN : run.points.back().seconds).c_str(),
                  run.status.c_str());
    }
    return 0;
  }

  // One timeline per model, in model order, left empty with --no-bridge. The comparison at the end
  // reads them by the same index.
  std::vector<Timeline> bridge(models.size());
  if (options->bridge) {
    std::printf("bridge, %d threads\n\n| model | variables | complete roster |", options->threads);
    for (double checkpoint : options->checkpoints) std::printf(" objective %.0f s |", checkpoint);
    std::printf(" bound | status |\n|---|---|---|");
    for (std::size_t i = 0; i < options->checkpoints.size(); ++i) std::printf("---|");
    std::printf("---|---|\n");
    for (std::size_t m = 0; m < models.size(); ++m) {
      bridge[m] = bridge_run(models[m], *options);
      std::printf("| %s | %d | %s |", models[m].name.c_str(), models[m].model.variables_size(),
                  seconds_text(bridge[m].first_complete()).c_str());
      for (double checkpoint : options->checkpoints)
        std::printf(" %s |", number_text(bridge[m].objective_at(checkpoint)).c_str());
      std::printf(" %s | %s |\n", number_text(bridge[m].bound).c_str(), bridge[m].status.c_str());
      // Each row is pushed out as soon as it is known, so a long run can be followed even when its
      // output goes to a file or a pipe.
      std::fflush(stdout);
    }
  }

  if (options->bridge) {
    const std::vector<double> delays = {0.02, 0.1, 0.3, 0.6, 1.0};
    std::printf("\nstop latency of the bridge, stop requested after\n\n| model |");
    for (double delay : delays) std::printf(" %.2f s |", delay);
    std::printf("\n|---|");
    for (std::size_t i = 0; i < delays.size(); ++i) std::printf("---|");
    std::printf("\n");
    for (const BenchModel& model : models) {
      std::printf("| %s |", model.name.c_str());
      // Each cell is a solve of its own in a fresh session, so no stop carries over to the next
      // measurement.
      for (double delay : delays)
        std::printf(" %s |", seconds_text(stop_latency(model, *options, delay)).c_str());
      std::printf("\n");
      std::fflush(stdout);
    }
  }

  // bare[configuration][model]
  std::vector<std::vector<Timeline>> bare(options->configurations.size(),
                                          std::vector<Timeline>(models.size()));
  std::printf(
      "\nbare clasp, %d threads, %.0f s each\n\n| configuration | model | complete roster "
      "| objective 5 s | objective %.0f s | bound |\n|---|---|---|---|---|---|\n",
      options->threads, options->bare_budget, options->bare_budget);
  const std::string path = "/tmp/tessaryn_engine_bench_" + std::to_string(::getpid()) + ".aspif";
  // Models form the outer loop because all configurations of one model read the same program file,
  // which is overwritten for the next model.
  for (std::size_t m = 0; m < models.size(); ++m) {
    auto program = tessaryn::cp_sat::engine::translate_to_aspif(
        models[m].model, options->bare_narrowed ? engine::DomainNarrowing::kPropagate
                                                : engine::DomainNarrowing::kModelDomains);
    if (!program) {
      std::fprintf(stderr, "%s: %s\n", models[m].name.c_str(), program.error().c_str());
      return 1;
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << tessaryn::cp_sat::engine::complete_program(*program, program->hint_text);
    if (options->keep_programs) {
      // replace_extension changes `kept` in place: "week.pb" becomes "week.aspif" for the copy,
      // and then "week.bridge.aspif" for the second program.
      std::filesystem::path kept = options->models[m];
      std::filesystem::copy_file(path, kept.replace_extension(".aspif"),
                                 std::filesystem::copy_options::overwrite_existing);
      // With the objective's sign modifiers as the bridge's first round sends it (its narrowed
      // domains with --bare-narrowed), for runs of clasp by hand.
      std::ofstream(kept.replace_extension(".bridge.aspif"), std::ios::binary | std::ios::trunc)
          << tessaryn::cp_sat::engine::complete_program(
                 *program, program->objective_signs + program->hint_text);
    }
    for (std::size_t c = 0; c < options->configurations.size(); ++c) {
      Timeline& run = bare[c][m];
      run = bare_run(models[m], *program, path, options->configurations[c], *options,
                     !program->hint_text.empty());
      std::printf("| %s | %s | %s | %s | %s | %s |\n", options->configurations[c].c_str(),
                  models[m].name.c_str(), seconds_text(run.first_complete()).c_str(),
                  number_text(run.objective_at(5)).c_str(),
                  number_text(run.objective_at(options->bare_budget)).c_str(),
                  number_text(run.bound).c_str());
      std::fflush(stdout);
    }
  }
  std::remove(path.c_str());
  // Without the bridge's timelines there is nothing to compare.
  if (!options->bridge) return 0;

  // The configuration with the smallest total time to complete rosters (a model it never
  // completes counts as the bare budget).
  std::size_t best = 0;
  double best_total = INFINITY;
  for (std::size_t c = 0; c < bare.size(); ++c) {
    double total = 0;
    for (const Timeline& run : bare[c]) {
      const double first = run.first_complete();
      // With a budget of 30 s, one model complete after 4 s and another never complete add up to
      // 34, so a configuration gains nothing by failing.
      total += std::isnan(first) ? options->bare_budget : first;
    }
    // The comparison is strict, so of two configurations with equal totals the one given first
    // wins.
    if (total < best_total) {
      best_total = total;
      best = c;
    }
  }
  // Bare clasp has no solutions after its budget, so both sides are compared no later than that,
  // and at 30 s at most: a budget of 10 compares at 10, one of 60 at 30.
  const double compare_at = std::min(options->bare_budget, 30.0);
  std::printf(
      "\nbridge / bare clasp (%s)\n\n| model | complete roster | bare | ratio | "
      "objective %.0f s | bare | ratio |\n|---|---|---|---|---|---|---|\n",
      options->configurations[best].c_str(), compare_at);
  double ours_total = 0;
  double theirs_total = 0;
  for (std::size_t m = 0; m < models.size(); ++m) {
    const Timeline& theirs = bare[best][m];
    // Here a model without a complete roster is not replaced by the budget: its NAN makes the
    // total NAN, and the ratio of the totals becomes "-".
    ours_total += bridge[m].first_complete();
    theirs_total += theirs.first_complete();
    std::printf(
        "| %s | %s | %s | %s | %s | %s | %s |\n", models[m].name.c_str(),
        seconds_text(bridge[m].first_complete()).c_str(),
        seconds_text(theirs.first_complete()).c_str(),
        ratio_text(bridge[m].first_complete(), theirs.first_complete()).c_str(),
        number_text(bridge[m].objective_at(compare_at)).c_str(),
        number_text(theirs.objective_at(compare_at)).c_str(),
        ratio_text(bridge[m].objective_at(compare_at), theirs.objective_at(compare_at)).c_str());
  }
  std::printf("| total | %s | %s | %s | | | |\n", seconds_text(ours_total).c_str(),
              seconds_text(theirs_total).c_str(), ratio_text(ours_total, theirs_total).c_str());
  return 0;
}
