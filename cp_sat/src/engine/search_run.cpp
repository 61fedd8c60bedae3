// One search: clasp is started on the program, its output read as it comes, every strictly
// improving model handed to the callback, and the child stopped on request or at the deadline
// (SIGINT, then SIGKILL once its summary is read, or a second later) and reaped before the
// final response is built. An optimisation runs in rounds: a round that stops improving is
// ended and clasp starts again from the best solution. Between full rounds, large-neighbourhood
// rounds run side by side, one clasp thread each, every one on its own neighbourhood of the
// best solution as it stands when the round is drawn.

#include "cp_sat/src/engine/search_run.hpp"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

#include "cp_sat/src/engine/aspif_translation.hpp"
#include "cp_sat/src/engine/clasp_arguments.hpp"
#include "cp_sat/src/engine/clasp_exchange.hpp"
#include "cp_sat/src/engine/clasp_output_parser.hpp"
#include "cp_sat/src/engine/clasp_process.hpp"
#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/least_measures.hpp"
#include "cp_sat/src/engine/linear_rows.hpp"
#include "cp_sat/src/engine/local_search_race.hpp"
#include "cp_sat/src/engine/neighbourhood.hpp"
#include "cp_sat/src/engine/round_policy.hpp"
#include "cp_sat/src/engine/search_response.hpp"
#include "cp_sat/src/engine/search_round.hpp"
#include "cp_sat/src/engine/solution_callback.hpp"
#include "cp_sat/src/engine/solution_decoding.hpp"
#include "cp_sat/src/engine/text.hpp"
#include "cp_sat/src/engine/wake_signal.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kNeighbourhoodSeed = 1;
constexpr int kNeighbourhoodDraws = 3;
constexpr const char* kUndecodableModel =
    "clasp printed a model with atoms the program does not have";
// How often the solving thread looks at the neighbourhood workers when nothing wakes it.
constexpr auto kWorkerWatchInterval = std::chrono::milliseconds(100);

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
    for (;;) {
      round_.reset();  // the last round's program goes before the next one is drawn
      collect_local_search();
      if (outcome_.optimum_known) break;
      if (outcome_.rounds > 0 && stopped_between_rounds()) break;
      if (neighbourhood_rounds_due()) {
        run_neighbourhood_rounds(clasp);
        if (start_failure_) return response_.final_response(*start_failure_);
        if (search_ended() || stopped_between_rounds()) break;
        continue;
      }
      full_round_next_ = false;
      round_.emplace(outcome_.rounds, context_.program, std::nullopt,
                     may_restart_ && outcome_.best_values.has_value());
      const std::string hint = round_hint();
      std::optional<std::vector<std::string>> arguments =
          round_arguments(clasp, *round_, hint, clasp_threads());
      if (!arguments) break;  // the best solution is optimal
      auto process = ClaspProcess::start(clasp, *arguments);
      if (!process) return response_.final_response(process.error());
      run_round(*process, hint);
      if (!another_round_due()) break;
    }
    return response_.final_response(response_.problem_text());
  }

  void on_model(std::span<const std::int32_t> true_atoms) override {
    if (!take_model(*round_, true_atoms)) outcome_.model_error = kUndecodableModel;
  }

  void on_lower_bound(std::int64_t cost) override {
    const ObjectiveEncoding& objective = context_.program.objective;
    if (!objective.has_minimize) return;
    outcome_.lower_bound = std::max(outcome_.lower_bound,
                                    Int128{objective.cost_unit} * cost + objective.cost_constant);
  }

  void on_other_line(std::string_view line) override { note_line(*round_, line); }

  std::optional<Clock::time_point> on_tick(ClaspExchange& exchange,
                                           Clock::time_point now) override {
    return tick_round(exchange, now, *round_, round_end());
  }

  void on_wake() override { collect_local_search(); }

 private:
  // The picker of the large-neighbourhood rounds, when rounds after the first may run.
  void prepare_neighbourhoods() {
    if (!may_restart_) return;
    picker_.emplace(context_.model, context_.rows);
    policy_ = RoundPolicy(picker_->variable_count(), outcome_.best_values.has_value());
  }

  // A stop or the deadline between two rounds ends the search.
  bool stopped_between_rounds() {
    if (!context_.stop_requested.load() && !past_deadline(Clock::now())) return false;
    outcome_.interrupted = true;
    outcome_.reached_deadline = !context_.stop_requested.load();
    return true;
  }

  // Every thread of the search runs a neighbourhood round while full rounds are not due.
  bool neighbourhood_rounds_due() const {
    return picker_ && outcome_.best_values && !policy_.full_round_due() && !full_round_next_;
  }

  bool search_ended() const {
    return outcome_.interrupted || outcome_.optimum_known || outcome_.format_error ||
           outcome_.model_error || outcome_.io_error || neighbourhood_failed_;
  }

  // The threads clasp has: the search's own, less the local searches that still run.
  int clasp_threads() const {
    const int threads = context_.settings.threads;
    return race_ != nullptr ? std::max(1, threads - race_->running()) : threads;
  }

  // Runs neighbourhood rounds on as many threads as clasp has, each drawing its next round as
  // soon as its last one ends, until a full round is due or the search ends; meanwhile this
  // thread takes the local search's solutions and passes a stop on.
  void run_neighbourhood_rounds(const std::filesystem::path& clasp) {
    const int workers = clasp_threads();
    std::vector<WakeSignal> wakes;
    wakes.reserve(static_cast<std::size_t>(workers));
    for (int worker = 0; worker < workers; ++worker) {
      std::expected<WakeSignal, std::string> wake = WakeSignal::create();
      if (!wake) {
        if (wakes.empty()) outcome_.io_error = wake.error();
        break;
      }
      wakes.push_back(std::move(*wake));
    }
    std::atomic<int> running{0};
    std::vector<std::thread> threads;
    for (const WakeSignal& wake : wakes) {
      std::uint64_t seed = 0;
      {
        const std::lock_guard lock(mutex_);
        seed = random_();
      }
      running.fetch_add(1);
      try {
        threads.emplace_back([this, &clasp, &wake, &running, seed] {
          run_neighbourhood_worker(clasp, wake, seed);
          running.fetch_sub(1);
          context_.wake.notify();
        });
      } catch (const std::system_error& error) {
        running.fetch_sub(1);
        if (threads.empty()) {
          outcome_.io_error = "cannot start a neighbourhood round: " + error.code().message();
        }
        break;
      }
    }
    while (running.load() > 0) {
      context_.wake.wait(kWorkerWatchInterval);
      context_.wake.drain();
      collect_local_search();
      bool ending = context_.stop_requested.load();
      {
        const std::lock_guard lock(mutex_);
        ending = ending || outcome_.optimum_known;
      }
      if (ending) {
        for (const WakeSignal& wake : wakes) wake.notify();
      }
    }
    for (std::thread& thread : threads) thread.join();
  }

  // One thread's neighbourhood rounds, one after the other.
  void run_neighbourhood_worker(const std::filesystem::path& clasp, const WakeSignal& wake,
                                std::uint64_t seed) {
    std::mt19937_64 random(seed);
    for (;;) {
      std::vector<std::int64_t> best;
      Int128 best_inner = 0;
      std::int32_t size = 0;
      {
        const std::lock_guard lock(mutex_);
        if (neighbourhood_rounds_over(Clock::now())) return;
        best = *outcome_.best_values;
        best_inner = outcome_.best_inner;
        size = policy_.neighbourhood_size();
      }
      std::optional<AspifProgram> neighbourhood =
          draw_neighbourhood(best, best_inner, size, random);
      if (!neighbourhood) {
        const std::lock_guard lock(mutex_);
        if (!context_.stop_requested.load()) full_round_next_ = true;
        return;
      }
      SearchRound round(0, context_.program, std::move(neighbourhood), true);
      const std::string hint = round.program().objective_signs + solution_hint(round, best);
      std::optional<std::vector<std::string>> arguments;
      {
        const std::lock_guard lock(mutex_);
        if (neighbourhood_rounds_over(Clock::now())) return;
        // A better solution found meanwhile may leave this neighbourhood nothing below it.
        if (cost_below_best(round.program()) < 0) continue;
        round.number = outcome_.rounds++;
        arguments = round_arguments(clasp, round, hint, 1);
      }
      auto process = ClaspProcess::start(clasp, *arguments);
      if (!process) {
        const std::lock_guard lock(mutex_);
        start_failure_ = process.error();
        return;
      }
      run_neighbourhood_round(*process, round, hint, wake);
    }
  }

  // Whether the neighbourhood workers stop drawing rounds; under the mutex.
  bool neighbourhood_rounds_over(Clock::time_point now) const {
    return search_ended() || start_failure_ || full_round_next_ || policy_.full_round_due() ||
           context_.stop_requested.load() || past_deadline(now);
  }

  void run_neighbourhood_round(ClaspProcess& process, SearchRound& round, const std::string& hint,
                               const WakeSignal& wake) {
    NeighbourhoodRound listener(*this, round);
    std::string error_tail;
    round.start = Clock::now();
    ClaspExchange exchange(process, program_parts(round.program(), hint), wake, round.parser,
                           error_tail, context_.settings.log_search_progress);
    const std::expected<void, std::string> done = exchange.run(listener);
    process.wait(exchange.exit_deadline());
    const ClaspResult result = round.parser.result();
    const bool finished =
        result == ClaspResult::kOptimumFound || result == ClaspResult::kUnsatisfiable;
    const std::lock_guard lock(mutex_);
    if (!done) outcome_.io_error = done.error();
    if (round.parser.format_error()) outcome_.format_error = round.parser.format_error();
    if (listener.model_error) outcome_.model_error = listener.model_error;
    policy_.after_neighbourhood_round(
        {.finished = finished, .improved = round.last_gain.has_value()});
    if (neighbourhood_failed_) return;  // the failure's result and error output stay
    outcome_.last_result = result;
    // A clasp that ended without a result, unasked, failed; its error output says why.
    if (result == ClaspResult::kNone && !round.restarting && !outcome_.interrupted) {
      neighbourhood_failed_ = true;
      outcome_.error_tail = std::move(error_tail);
    }
  }

  // A neighbourhood round's clasp as its worker thread sees it.
  class NeighbourhoodRound final : public ExchangeListener {
   public:
    NeighbourhoodRound(SearchRun& run, SearchRound& round) : run_(run), round_(round) {}

    void on_model(std::span<const std::int32_t> true_atoms) override {
      if (!run_.take_model(round_, true_atoms)) model_error = kUndecodableModel;
    }
    // A neighbourhood's bound holds for the neighbourhood only.
    void on_lower_bound(std::int64_t) override {}
    void on_other_line(std::string_view line) override { run_.note_line(round_, line); }
    void on_wake() override {}

    // The round ends once it has gone its budget without gain.
    std::optional<Clock::time_point> on_tick(ClaspExchange& exchange,
                                             Clock::time_point now) override {
      const std::lock_guard lock(run_.mutex_);
      return run_.tick_round(exchange, now, round_,
                             run_.policy_.neighbourhood_round_end(
                                 round_.start, round_.last_gain.value_or(round_.start)));
    }

    std::optional<std::string> model_error;

   private:
    SearchRun& run_;
    SearchRound& round_;
  };

  // The round's model offered as a solution; false when its atoms are not the program's.
  bool take_model(SearchRound& round, std::span<const std::int32_t> true_atoms) {
    std::optional<std::vector<std::int64_t>> values = decode_solution(true_atoms, round.program());
    if (!values) return false;
    if (!round.first_model) round.first_model = Clock::now();
    if (offer(std::move(*values))) round.last_gain = Clock::now();
    return true;
  }

  // Interrupts the round's clasp on a stop, when late or when the optimum is known (at once
  // while it still reads the program, which has no model to print), or, once `end` has come,
  // to start the next round; the time to be asked again. Under the mutex while workers run.
  std::optional<Clock::time_point> tick_round(ClaspExchange& exchange, Clock::time_point now,
                                              SearchRound& round,
                                              std::optional<Clock::time_point> end) {
    const bool stopped = context_.stop_requested.load();
    const bool late = past_deadline(now);
    const int final_signal = round.clasp_solving ? SIGINT : SIGKILL;
    if (!exchange.interrupted() && (stopped || late)) {
      outcome_.interrupted = true;
      outcome_.reached_deadline = late && !stopped;
      exchange.interrupt(final_signal, now);
    }
    if (!exchange.interrupted() && outcome_.optimum_known) exchange.interrupt(final_signal, now);
    if (exchange.interrupted()) return deadline_;
    if (end && now >= *end) {
      round.restarting = true;
      exchange.interrupt(SIGINT, now);
    }
    return earliest(deadline_, end);
  }

  // The line of the round's clasp that says it has read the program, and the log.
  void note_line(SearchRound& round, std::string_view line) const {
    if (line == "Solving...") {
      round.clasp_solving = true;
      if (!round.solving_since) round.solving_since = Clock::now();
    }
    if (context_.settings.log_search_progress) log_line(line);
  }

  // A neighbourhood of `best` (objective `best_inner`) of about `size` free variables that
  // may hold a better solution, translated; none when three draws found none.
  std::optional<AspifProgram> draw_neighbourhood(const std::vector<std::int64_t>& best,
                                                 Int128 best_inner, std::int32_t size,
                                                 std::mt19937_64& random) const {
    for (int draw = 0; draw < kNeighbourhoodDraws; ++draw) {
      std::optional<AspifProgram> neighbourhood =
          neighbourhood_program(best, picker_->pick(best, size, random));
      if (neighbourhood && below(*neighbourhood, best_inner) >= 0) return neighbourhood;
      if (context_.stop_requested.load()) break;
    }
    return std::nullopt;
  }

  // The full round's sign modifiers: the objective's, then the model's hint in the first round
  // and the best solution in later ones.
  std::string round_hint() const {
    return round_->program().objective_signs +
           (round_->number == 0 ? context_.program.hint_text
                                : solution_hint(*round_, *outcome_.best_values));
  }

  // clasp's command line for a round on `threads` threads; none when the best solution already
  // reaches the objective's lower bound (which a neighbourhood round never asks).
  std::optional<std::vector<std::string>> round_arguments(const std::filesystem::path& clasp,
                                                          const SearchRound& round,
                                                          const std::string& hint, int threads) {
    SearchSettings settings = context_.settings;
    settings.threads = threads;
    std::vector<std::string> arguments = clasp_arguments(settings, !hint.empty(), round.number);
    // With a best solution, clasp looks only for better ones: a full round that finds none has
    // proven the best optimal.
    if (round.bounded) {
      const Int128 below_best = cost_below_best(round.program());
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

  // Whether another round follows the full round that has ended.
  bool another_round_due() {
    const ClaspResult result = round_->parser.result();
    const bool finished =
        result == ClaspResult::kOptimumFound || result == ClaspResult::kUnsatisfiable;
    if (outcome_.interrupted || outcome_.optimum_known || outcome_.format_error ||
        outcome_.model_error) {
      return false;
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

  // A solution of clasp's, at its own cost, better than the best so far becomes the best, goes
  // to the callback and to the local search; whether it was better. Any thread.
  bool offer(std::vector<std::int64_t> values) {
    context_.least.apply(values);
    const Int128 inner =
        context_.model.has_objective() ? inner_objective(context_.model.objective(), values) : 0;
    const std::lock_guard lock(mutex_);
    if (!improves(inner)) return false;
    if (race_ != nullptr && race_->running() > 0) race_->share(values, inner);
    keep_best(std::move(values), inner);
    return true;
  }

  // Whether a solution of objective `inner` is better than the best so far; under the mutex.
  bool improves(Int128 inner) const { return !outcome_.best_values || inner < outcome_.best_inner; }

  // Under the mutex.
  void keep_best(std::vector<std::int64_t> values, Int128 inner) {
    outcome_.best_values = std::move(values);
    outcome_.best_inner = inner;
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
    const std::lock_guard lock(mutex_);
    if (!improves(found->objective)) return;
    keep_best(std::move(found->values), found->objective);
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
    return below(program, outcome_.best_inner);
  }

  // The same below the objective `inner`.
  static Int128 below(const AspifProgram& program, Int128 inner) {
    const ObjectiveEncoding& objective = program.objective;
    const Int128 room = inner - objective.cost_constant - 1;
    return room < 0 ? -1 : room / objective.cost_unit;
  }

  // The model with the variables outside `free` fixed to `best`, translated; none when the
  // translation fails (the full rounds go on).
  std::optional<AspifProgram> neighbourhood_program(const std::vector<std::int64_t>& best,
                                                    const std::vector<bool>& free) const {
    Domains domains = picker_->domains();
    for (std::size_t var = 0; var < domains.size(); ++var) {
      if (!free[var]) domains[var] = {best[var], best[var]};
    }
    domains =
        propagate_neighbourhood(context_.rows, std::move(domains), free, &context_.stop_requested);
    // The constraints that can fail are few: those with a variable the narrowing left open.
    const std::optional<std::vector<std::int32_t>> open =
        constraints_with_open_variables(context_.rows, domains);
    std::expected<AspifProgram, std::string> program =
        open ? translate_to_aspif(context_.model, std::move(domains), &context_.stop_requested,
                                  *open)
             : translate_to_aspif(context_.model, std::move(domains), &context_.stop_requested);
    if (!program || !program->objective.has_minimize) return std::nullopt;
    return std::move(*program);
  }

  // A solution as sign modifiers for the round.
  static std::string solution_hint(const SearchRound& round,
                                   const std::vector<std::int64_t>& solution) {
    const std::vector<std::optional<std::int64_t>> values(solution.begin(), solution.end());
    return sign_directives(round.program(), values);
  }

  const SearchContext& context_;
  // Rounds after the first may run: the objective is minimised, not by the core strategy.
  const bool may_restart_;
  LocalSearchRace* race_;  // null when the local search does not run
  std::optional<Clock::time_point> deadline_;
  std::optional<NeighbourhoodPicker> picker_;
  // Guards what the neighbourhood workers share: outcome_, policy_, random_ and the flags
  // below; the callback is called under it.
  mutable std::mutex mutex_;
  std::mt19937_64 random_;  // seeds the neighbourhood workers
  RoundPolicy policy_;
  bool full_round_next_ = false;              // a worker drew no neighbourhood that could gain
  bool neighbourhood_failed_ = false;         // a neighbourhood round's clasp failed
  std::optional<std::string> start_failure_;  // a neighbourhood round's clasp did not start
  SearchOutcome outcome_;
  SearchResponse response_;           // reads outcome_
  std::optional<SearchRound> round_;  // from its start until the next one is drawn
};

}  // namespace

CpSolverResponse run_search(const SearchContext& context, const std::filesystem::path& clasp) {
  return SearchRun(context).run(clasp);
}

}  // namespace tessaryn::cp_sat::engine
