// One search: clasp is started on the program, its output read as it comes, every strictly
// improving model handed to the callback, and the child stopped on request or at the deadline
// (SIGINT, then SIGKILL once its summary is read, or a second later) and reaped before the
// final response is built. An optimisation runs in rounds: a round that stops improving is
// ended and clasp starts again from the best solution. Between full rounds, large-neighbourhood
// rounds run side by side, one clasp thread each, every one on its own neighbourhood of the
// best solution as it stands when the round is drawn.

#include "cp_sat/src/engine/search_run.hpp"

#include <expected>
#include <optional>
#include <string>

#include "concurrency/src/thread_safety.hpp"
#include "cp_sat/src/engine/aspif_translation.hpp"
#include "cp_sat/src/engine/clasp_arguments.hpp"
#include "cp_sat/src/engine/clasp_exchange.hpp"
#include "cp_sat/src/engine/clasp_output_parser.hpp"
#include "cp_sat/src/engine/clasp_process.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/neighbourhood_rounds.hpp"
#include "cp_sat/src/engine/round_policy.hpp"
#include "cp_sat/src/engine/search_round.hpp"
#include "cp_sat/src/engine/search_rounds.hpp"
#include "cp_sat/src/engine/shared_best.hpp"
#include "cp_sat/src/platform/free_heap.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

using Clock = std::chrono::steady_clock;

class SearchRun final : public ExchangeListener {
 public:
  SearchRun(const SearchContext& context, FullProgramText& full_text)
      : context_(context),
        full_text_(full_text),
        may_restart_(context.program.objective.has_minimize &&
                     !context.settings.optimize_with_core),
        rounds_(context),
        best_(rounds_.best()) {}

  CpSolverResponse run(const std::filesystem::path& clasp) {
    // What fails on this thread ends the search as a failure of one of its threads does,
    // keeping the best solution; every clasp child is reaped on the way out.
    std::optional<std::string> problem;
    try {
      problem = search(clasp);
    } catch (const std::exception& error) {
      rounds_.fail(error.what());
    } catch (...) {
      rounds_.fail("an exception of unknown type");
    }
    round_.reset();
    return problem ? rounds_.final_response(*problem) : rounds_.final_response();
  }

  void on_model(std::span<const std::int32_t> true_atoms) override {
    if (rounds_.take_model(*round_, true_atoms)) return;
    const concurrency::MutexLock lock(rounds_.standing.mutex);
    rounds_.standing.outcome.model_error = kUndecodableModel;
  }

  void on_lower_bound(std::int64_t cost) override {
    const ObjectiveEncoding& objective = context_.program.objective;
    if (!objective.has_minimize) return;
    best_.raise_lower_bound(Int128{objective.cost_unit} * cost + objective.cost_constant);
  }

  void on_other_line(std::string_view line) override { rounds_.note_line(*round_, line); }

  std::optional<Clock::time_point> on_tick(ClaspExchange& exchange,
                                           Clock::time_point now) override {
    const concurrency::MutexLock lock(rounds_.standing.mutex);
    return rounds_.tick_round(exchange, now, *round_, round_end());
  }

  void on_wake() override { rounds_.collect_local_search(); }

 private:
  // The rounds until the search ends; a problem that ended it when no round records it.
  std::optional<std::string> search(const std::filesystem::path& clasp) {
    prepare_neighbourhoods();
    for (;;) {
      round_.reset();  // the last round's program goes before the next one is drawn
      rounds_.collect_local_search();
      if (best_.optimum_known() || rounds_.failed()) break;
      if (rounds_started() > 0 && stopped_between_rounds()) break;
      if (neighbourhood_rounds_due()) {
        // Held deflated while the rounds' own programs and domains come and go.
        full_text_.pack();
        neighbourhoods_->run(clasp);
        if (std::optional<std::string> failure = start_failure()) return failure;
        if (neighbourhood_rounds_ended() || stopped_between_rounds()) break;
        continue;
      }
      round_.emplace(next_full_round(), context_.program, std::nullopt,
                     may_restart_ && best_.has_solution());
      const std::string hint = round_hint();
      std::optional<Int128> below_best;
      if (round_->bounded) {
        // A full round looks only below the best solution: with nothing below it, the best
        // is optimal.
        below_best = best_.cost_below_best(round_->program());
        if (*below_best < 0) {
          best_.set_optimum_known("the best solution reaches the objective's lower bound");
          break;
        }
      }
      // The pages the model's reading and the rounds before freed go back before the largest
      // child of the search starts.
      platform::return_free_heap_pages();
      context_.begin_step(EngineStep::kFullRound);
      const int threads =
          full_round_threads(rounds_.clasp_threads(), round_->program().atom_variable.size());
      auto process = ClaspProcess::start(
          clasp, rounds_.round_arguments(clasp, *round_, hint, threads, below_best));
      if (!process) return process.error();
      run_round(*process, hint);
      if (!another_round_due()) break;
    }
    return std::nullopt;
  }

  // The neighbourhood rounds, when rounds after the first may run.
  void prepare_neighbourhoods() {
    if (!may_restart_) return;
    neighbourhoods_.emplace(rounds_);
    const concurrency::MutexLock lock(rounds_.standing.mutex);
    rounds_.standing.policy = RoundPolicy(neighbourhoods_->variable_count(), best_.has_solution());
  }

  int rounds_started() {
    const concurrency::MutexLock lock(rounds_.standing.mutex);
    return rounds_.standing.outcome.rounds;
  }

  // The number of the full round that starts now.
  int next_full_round() {
    const concurrency::MutexLock lock(rounds_.standing.mutex);
    rounds_.standing.full_round_next = false;
    return rounds_.standing.outcome.rounds;
  }

  // A stop or the deadline between two rounds ends the search.
  bool stopped_between_rounds() {
    if (!context_.stop_requested.load() && !rounds_.past_deadline(Clock::now())) return false;
    const concurrency::MutexLock lock(rounds_.standing.mutex);
    rounds_.standing.outcome.interrupted = true;
    rounds_.standing.outcome.reached_deadline = !context_.stop_requested.load();
    return true;
  }

  // Every thread of the search runs a neighbourhood round while full rounds are not due.
  bool neighbourhood_rounds_due() {
    if (!neighbourhoods_ || !best_.has_solution()) return false;
    const concurrency::MutexLock lock(rounds_.standing.mutex);
    return !rounds_.standing.policy.full_round_due() && !rounds_.standing.full_round_next;
  }

  std::optional<std::string> start_failure() {
    const concurrency::MutexLock lock(rounds_.standing.mutex);
    return rounds_.standing.start_failure;
  }

  bool neighbourhood_rounds_ended() {
    const concurrency::MutexLock lock(rounds_.standing.mutex);
    return rounds_.search_ended();
  }

  // The full round's sign modifiers: the objective's, then the model's hint in the first round
  // and the best solution in later ones.
  std::string round_hint() const {
    return round_->program().objective_signs +
           (round_->number == 0 ? context_.program.hint_text
                                : SearchRounds::solution_hint(*round_, best_.solution()->values));
  }

  // The round's clasp from its start until it is reaped, and what its output said.
  void run_round(ClaspProcess& process, const std::string& hint) {
    {
      const concurrency::MutexLock lock(rounds_.standing.mutex);
      rounds_.standing.outcome.rounds = round_->number + 1;
    }
    round_->start = Clock::now();
    FullProgramText::Input program(full_text_, hint);
    ClaspExchange exchange(process, program, context_.wake, round_->parser, error_tail_,
                           context_.settings.log_search_progress);
    const std::expected<void, std::string> done = exchange.run(*this);
    process.wait(exchange.exit_deadline());
    const concurrency::MutexLock lock(rounds_.standing.mutex);
    SearchOutcome& outcome = rounds_.standing.outcome;
    if (!done) outcome.io_error = done.error();
    outcome.error_tail = error_tail_;
    outcome.ending = exchange.ending();
    if (round_->parser.format_error()) outcome.format_error = round_->parser.format_error();
    outcome.last_result = round_->parser.result();
  }

  // Whether another round follows the full round that has ended.
  bool another_round_due() {
    const ClaspResult result = round_->parser.result();
    const bool finished =
        result == ClaspResult::kOptimumFound || result == ClaspResult::kUnsatisfiable;
    const concurrency::MutexLock lock(rounds_.standing.mutex);
    SearchOutcome& outcome = rounds_.standing.outcome;
    if (outcome.interrupted || best_.optimum_known() || outcome.thread_failure ||
        outcome.format_error || outcome.model_error) {
      return false;
    }
    outcome.full_result = result;
    if (round_->bounded && result == ClaspResult::kUnsatisfiable) {
      best_.set_optimum_known("clasp found nothing better than the best solution");
    }
    if (!round_->restarting || finished) return false;
    rounds_.standing.policy.after_full_round();
    return true;
  }

  // When the running round is ended to start the next one; none while it may run on.
  std::optional<Clock::time_point> round_end() const REQUIRES(rounds_.standing.mutex) {
    if (!may_restart_ || !best_.has_solution()) return std::nullopt;
    const RoundPolicy& policy = rounds_.standing.policy;
    // Counted from the round's first model (or, when it searches below a best solution, from
    // its start of solving), so that reading the program is not its time.
    if (round_->first_model) {
      return policy.full_round_end(*round_->first_model,
                                   round_->last_gain.value_or(*round_->first_model));
    }
    if (round_->bounded && round_->solving_since) {
      return policy.full_round_end(*round_->solving_since,
                                   round_->last_gain.value_or(*round_->solving_since));
    }
    return std::nullopt;
  }

  const SearchContext& context_;
  FullProgramText& full_text_;  // of the full rounds
  // Rounds after the first may run: the objective is minimised, not by the core strategy.
  const bool may_restart_;
  SearchRounds rounds_;
  SharedBest& best_;
  std::optional<NeighbourhoodRounds> neighbourhoods_;
  // The rest is this thread's own.
  std::optional<SearchRound> round_;  // from its start until the next one is drawn
  std::string error_tail_;            // the last bytes of the full rounds' error output
};

}  // namespace

CpSolverResponse run_search(const SearchContext& context, FullProgramText& full_text,
                            const std::filesystem::path& clasp) {
  return SearchRun(context, full_text).run(clasp);
}

}  // namespace tessaryn::cp_sat::engine
