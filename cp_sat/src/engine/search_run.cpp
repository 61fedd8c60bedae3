// One search: clasp is started on the program, its output read as it comes, every strictly
// improving model handed to the callback, and the child stopped on request or at the deadline
// (SIGINT, then SIGKILL once its summary is read, or a second later) and reaped before the
// final response is built. An optimisation runs in rounds: a round that stops improving is
// ended and clasp starts again from the best solution.

#include "cp_sat/src/engine/search_run.hpp"

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "cp_sat/src/engine/aspif_translation.hpp"
#include "cp_sat/src/engine/clasp_arguments.hpp"
#include "cp_sat/src/engine/clasp_exchange.hpp"
#include "cp_sat/src/engine/clasp_output_parser.hpp"
#include "cp_sat/src/engine/clasp_process.hpp"
#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/linear_rows.hpp"
#include "cp_sat/src/engine/local_search_race.hpp"
#include "cp_sat/src/engine/neighbourhood.hpp"
#include "cp_sat/src/engine/round_policy.hpp"
#include "cp_sat/src/engine/search_response.hpp"
#include "cp_sat/src/engine/search_round.hpp"
#include "cp_sat/src/engine/solution_callback.hpp"
#include "cp_sat/src/engine/solution_decoding.hpp"
#include "cp_sat/src/engine/text.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kNeighbourhoodSeed = 1;
constexpr int kNeighbourhoodDraws = 3;

void log_line(std::string_view line) {
  std::string text = "clasp: ";
  text.append(line);
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), stderr);
}

std::optional<Clock::time_point> earliest(std::optional<Clock::time_point> a,
                                          std::optional<Clock::time_point> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

class SearchRun final : public ExchangeListener {
 public:
  explicit SearchRun(const SearchContext& context)
      : context_(context),
        may_restart_(context.program.objective.has_minimize &&
                     !context.settings.optimize_with_core),
        race_(context.local_search),
        random_(kNeighbourhoodSeed),
        response_(context.model, context.program.objective.has_minimize, context.start, outcome_) {
    outcome_.lower_bound = context.program.objective.cost_constant;
    if (context.settings.time_limit) {
      deadline_ = context.start + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(*context.settings.time_limit));
    }
    if (context.incumbent != nullptr) {
      outcome_.best_values = *context.incumbent;
      outcome_.best_inner = context.model.has_objective()
                                ? inner_objective(context.model.objective(), *context.incumbent)
                                : 0;
    }
  }

  CpSolverResponse run(const std::filesystem::path& clasp) {
    prepare_neighbourhoods();
    for (int number = 0;; ++number) {
      round_.reset();  // the last round's program goes before the next one is drawn
      collect_local_search();
      if (outcome_.optimum_known) break;
      if (number > 0 && stopped_between_rounds()) break;
      std::optional<AspifProgram> neighbourhood = draw_neighbourhood();
      if (context_.stop_requested.load()) {
        outcome_.interrupted = true;  // a stop came while the neighbourhood was translated
        break;
      }
      round_.emplace(number, context_.program, std::move(neighbourhood),
                     may_restart_ && outcome_.best_values.has_value());
      const std::string hint = round_hint();
      const std::optional<std::vector<std::string>> arguments = round_arguments(clasp, hint);
      if (!arguments) break;  // the best solution is optimal
      auto process = ClaspProcess::start(clasp, *arguments);
      if (!process) return response_.final_response(process.error());
      run_round(*process, hint);
      if (!another_round_due()) break;
    }
    return response_.final_response(response_.problem_text());
  }

  void on_model(std::span<const std::int32_t> true_atoms) override {
    std::optional<std::vector<std::int64_t>> values =
        decode_solution(true_atoms, round_->program());
    if (!values) {
      outcome_.model_error = "clasp printed a model with atoms the program does not have";
      return;
    }
    if (!round_->first_model) round_->first_model = Clock::now();
    const Int128 inner =
        context_.model.has_objective() ? inner_objective(context_.model.objective(), *values) : 0;
    offer(std::move(*values), inner);
  }

  void on_lower_bound(std::int64_t cost) override {
    const ObjectiveEncoding& objective = context_.program.objective;
    // A neighbourhood's bound holds for the neighbourhood only.
    if (!objective.has_minimize || round_->in_neighbourhood()) return;
    outcome_.lower_bound = std::max(outcome_.lower_bound,
                                    Int128{objective.cost_unit} * cost + objective.cost_constant);
  }

  void on_other_line(std::string_view line) override {
    if (line == "Solving...") {
      round_->clasp_solving = true;
      if (!round_->solving_since) round_->solving_since = Clock::now();
    }
    if (context_.settings.log_search_progress) log_line(line);
  }

  // Interrupts the child when asked to, when late, when the optimum is known, or when the
  // round is over.
  std::optional<Clock::time_point> on_tick(ClaspExchange& exchange,
                                           Clock::time_point now) override {
    const bool late = past_deadline(now);
    // A clasp that is still reading the program has no model to print and is ended at once.
    const int final_signal = round_->clasp_solving ? SIGINT : SIGKILL;
    if (!exchange.interrupted() && (context_.stop_requested.load() || late)) {
      outcome_.interrupted = true;
      outcome_.reached_deadline = late && !context_.stop_requested.load();
      exchange.interrupt(final_signal, now);
    }
    if (!exchange.interrupted() && outcome_.optimum_known) exchange.interrupt(final_signal, now);
    std::optional<Clock::time_point> end;
    if (!exchange.interrupted()) {
      end = round_end();
      if (end && now >= *end) {
        round_->restarting = true;
        exchange.interrupt(SIGINT, now);
      }
    }
    return earliest(deadline_, end);
  }

  void on_wake() override { collect_local_search(); }

 private:
  // The rows and the picker of the large-neighbourhood rounds, when rounds after the first
  // may run.
  void prepare_neighbourhoods() {
    if (!may_restart_) return;
    rows_.emplace(context_.model, &context_.stop_requested);
    picker_.emplace(context_.model, *rows_);
    policy_ = RoundPolicy(picker_->variable_count(), outcome_.best_values.has_value());
  }

  // A stop or the deadline between two rounds ends the search.
  bool stopped_between_rounds() {
    if (!context_.stop_requested.load() && !past_deadline(Clock::now())) return false;
    outcome_.interrupted = true;
    outcome_.reached_deadline = !context_.stop_requested.load();
    return true;
  }

  // The next round's own program when it is a neighbourhood round: the model with every held
  // variable fixed; none for a full round.
  std::optional<AspifProgram> draw_neighbourhood() {
    if (!picker_ || !outcome_.best_values || policy_.full_round_due()) return std::nullopt;
    std::optional<AspifProgram> neighbourhood;
    // A neighbourhood where the objective cannot go below the best solution is drawn again.
    for (int draw = 0; draw < kNeighbourhoodDraws && !neighbourhood; ++draw) {
      neighbourhood = neighbourhood_program(
          picker_->pick(*outcome_.best_values, policy_.neighbourhood_size(), random_));
      if (neighbourhood && cost_below_best(*neighbourhood) < 0) neighbourhood.reset();
    }
    return neighbourhood;
  }

  // The round's sign modifiers: the objective's, then the model's hint in the first round and
  // the best solution in later ones.
  std::string round_hint() const {
    return round_->program().objective_signs +
           (round_->number == 0 ? context_.program.hint_text : incumbent_hint());
  }

  // clasp's command line for the round; none when the best solution already reaches the
  // objective's lower bound.
  std::optional<std::vector<std::string>> round_arguments(const std::filesystem::path& clasp,
                                                          const std::string& hint) {
    // Each local search counts as one of the workers while it runs.
    SearchSettings settings = context_.settings;
    if (race_ != nullptr) settings.threads = std::max(1, settings.threads - race_->running());
    std::vector<std::string> arguments = clasp_arguments(settings, !hint.empty(), round_->number);
    // With a best solution, clasp looks only for better ones: a full round that finds none has
    // proven the best optimal.
    if (round_->bounded) {
      const Int128 below_best = cost_below_best(round_->program());
      if (below_best < 0) {
        outcome_.optimum_known = true;
        outcome_.optimum_source = "the best solution reaches the objective's lower bound";
        return std::nullopt;
      }
      arguments.push_back("--opt-mode=opt," + to_text(below_best));
    }
    if (context_.settings.log_search_progress) {
      std::string command = clasp.string();
      for (std::size_t i = 1; i < arguments.size(); ++i) command += " " + arguments[i];
      log_line(command);
    }
    return arguments;
  }

  // The round's clasp from its start until it is reaped, and what its output said.
  void run_round(ClaspProcess& process, const std::string& hint) {
    outcome_.rounds = round_->number + 1;
    round_->start = Clock::now();
    ClaspExchange exchange(process, program_parts(round_->program(), hint), context_.wake,
                           round_->parser, outcome_.error_tail,
                           context_.settings.log_search_progress);
    if (std::expected<void, std::string> done = exchange.run(*this); !done) {
      outcome_.io_error = done.error();
    }
    process.wait(exchange.exit_deadline());
    if (round_->parser.format_error()) outcome_.format_error = round_->parser.format_error();
    outcome_.last_result = round_->parser.result();
  }

  // Whether another round follows the one that has ended; the policy learns how it went.
  bool another_round_due() {
    const ClaspResult result = round_->parser.result();
    const bool finished =
        result == ClaspResult::kOptimumFound || result == ClaspResult::kUnsatisfiable;
    if (outcome_.interrupted || outcome_.optimum_known || outcome_.format_error ||
        outcome_.model_error) {
      return false;
    }
    if (round_->in_neighbourhood()) {
      policy_.after_neighbourhood_round(
          {.finished = finished, .improved = round_->last_gain.has_value()});
      // Not when clasp failed; problem_text says why.
      return finished || result != ClaspResult::kNone || round_->restarting;
    }
    outcome_.full_result = result;
    if (round_->bounded && result == ClaspResult::kUnsatisfiable) {
      outcome_.optimum_known = true;
      outcome_.optimum_source = "clasp found nothing better than the best solution";
    }
    if (!round_->restarting || finished) return false;
    policy_.after_full_round();
    return true;
  }

  // When the running round is ended to start the next one; none while it may run on.
  std::optional<Clock::time_point> round_end() const {
    if (round_->in_neighbourhood()) {
      return policy_.neighbourhood_round_end(round_->start,
                                             round_->last_gain.value_or(round_->start));
    }
    if (!may_restart_ || !outcome_.best_values) return std::nullopt;
    // Counted from the round's first model (or, when it searches below a best solution, from
    // its start of solving), so that reading the program is not its time.
    if (round_->first_model) {
      return policy_.full_round_end(*round_->first_model,
                                    round_->last_gain.value_or(*round_->first_model));
    }
    if (round_->bounded && round_->solving_since) {
      return policy_.full_round_end(*round_->solving_since,
                                    round_->last_gain.value_or(*round_->solving_since));
    }
    return std::nullopt;
  }

  // A solution better than the best so far becomes the best and goes to the callback; one of
  // clasp's goes to the local search too.
  void offer(std::vector<std::int64_t> values, Int128 inner, bool from_clasp = true) {
    if (outcome_.best_values && inner >= outcome_.best_inner) return;
    if (from_clasp && race_ != nullptr && race_->running() > 0) race_->share(values, inner);
    outcome_.best_values = std::move(values);
    outcome_.best_inner = inner;
    if (from_clasp && round_) round_->last_gain = Clock::now();
    if (context_.callback != nullptr) {
      context_.callback->on_solution(response_.response_with_solution(FEASIBLE));
    }
  }

  // The local search's waiting solution, if any; one that no assignment can beat ends the
  // search.
  void collect_local_search() {
    if (race_ == nullptr) return;
    std::optional<LocalSearchSolution> found = race_->take();
    if (!found) return;
    offer(std::move(found->values), found->objective, false);
    if (found->optimal) {
      outcome_.optimum_known = true;
      outcome_.optimum_source = "the local search reached the objective's lower bound";
      race_->halt();
    }
  }

  bool past_deadline(Clock::time_point now) const { return deadline_ && now >= *deadline_; }

  // The highest cost in the program's units below the best solution's objective; negative
  // when nothing is below it.
  Int128 cost_below_best(const AspifProgram& program) const {
    const ObjectiveEncoding& objective = program.objective;
    const Int128 room = outcome_.best_inner - objective.cost_constant - 1;
    return room < 0 ? -1 : room / objective.cost_unit;
  }

  // The model with the variables outside `free` fixed to the best solution, translated; none
  // when the translation fails (the full rounds go on).
  std::optional<AspifProgram> neighbourhood_program(const std::vector<bool>& free) const {
    const std::vector<std::int64_t>& best = *outcome_.best_values;
    Domains domains = model_domains(context_.model);
    for (std::size_t var = 0; var < domains.size(); ++var) {
      if (!free[var]) domains[var] = {best[var], best[var]};
    }
    domains = propagate_neighbourhood(*rows_, std::move(domains), free, &context_.stop_requested);
    std::expected<AspifProgram, std::string> program =
        translate_to_aspif(context_.model, std::move(domains), &context_.stop_requested);
    if (!program || !program->objective.has_minimize) return std::nullopt;
    return std::move(*program);
  }

  // The best solution as sign modifiers for the round.
  std::string incumbent_hint() const {
    const std::vector<std::int64_t>& best = *outcome_.best_values;
    std::vector<std::optional<std::int64_t>> values(best.begin(), best.end());
    return sign_directives(round_->program(), values);
  }

  const SearchContext& context_;
  // Rounds after the first may run: the objective is minimised, not by the core strategy.
  const bool may_restart_;
  LocalSearchRace* race_;  // null when the local search does not run
  std::optional<Clock::time_point> deadline_;
  std::optional<LinearRows> rows_;  // of the model, for narrowing the neighbourhoods
  std::optional<NeighbourhoodPicker> picker_;
  std::mt19937_64 random_;  // draws the neighbourhoods
  RoundPolicy policy_;
  SearchOutcome outcome_;
  SearchResponse response_;           // reads outcome_
  std::optional<SearchRound> round_;  // from its start until the next one is drawn
};

}  // namespace

CpSolverResponse run_search(const SearchContext& context, const std::filesystem::path& clasp) {
  return SearchRun(context).run(clasp);
}

}  // namespace tessaryn::cp_sat::engine
