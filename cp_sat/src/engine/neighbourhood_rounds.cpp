// The neighbourhood rounds: each worker holds every variable outside its neighbourhood at the
// best solution, narrows the domains over the rows of the free ones, translates only the
// constraints left open and runs one clasp thread on them, bounded below the best, or at it for
// a round that moves sideways.

#include "cp_sat/src/engine/neighbourhood_rounds.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <expected>
#include <system_error>
#include <thread>
#include <utility>

#include "cp_sat/src/engine/aspif_translation.hpp"
#include "cp_sat/src/engine/clasp_arguments.hpp"
#include "cp_sat/src/engine/clasp_exchange.hpp"
#include "cp_sat/src/engine/clasp_process.hpp"
#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/linear_rows.hpp"
#include "cp_sat/src/engine/row_activities.hpp"
#include "cp_sat/src/engine/search_context.hpp"
#include "cp_sat/src/engine/search_round.hpp"
#include "cp_sat/src/engine/wake_signal.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

constexpr int kNeighbourhoodDraws = 3;
// Rounds in ten that look for a different solution no worse than the best, from the
// objective's own signs instead of the best: the gaps of a timetable's days are many of equal
// weight, and a descent that only moves downhill stops where no neighbourhood holds a better
// roster, though an equal one elsewhere leads on.
constexpr std::uint64_t kSidewaysRoundsInTen = 3;
// How often the solving thread looks at the workers when nothing wakes it.
constexpr auto kWorkerWatchInterval = std::chrono::milliseconds(100);

}  // namespace

// A neighbourhood round's clasp as its worker thread sees it.
class NeighbourhoodRounds::RoundListener final : public ExchangeListener {
 public:
  RoundListener(SearchRounds& rounds, SearchRound& round, const SharedBest::Solution& drawn_from,
                SharedBest::Acceptance acceptance)
      : rounds_(rounds), round_(round), drawn_from_(drawn_from), acceptance_(acceptance) {}

  void on_model(std::span<const std::int32_t> true_atoms) override {
    if (!rounds_.take_model(round_, true_atoms, &drawn_from_, acceptance_)) {
      model_error = kUndecodableModel;
    }
  }
  // A neighbourhood's bound holds for the neighbourhood only.
  void on_lower_bound(std::int64_t) override {}
  void on_other_line(std::string_view line) override { rounds_.note_line(round_, line); }
  void on_wake() override {}

  // The round ends once it has gone its budget without gain.
  std::optional<Clock::time_point> on_tick(ClaspExchange& exchange,
                                           Clock::time_point now) override {
    const concurrency::MutexLock lock(rounds_.standing.mutex);
    return rounds_.tick_round(exchange, now, round_,
                              rounds_.standing.policy.neighbourhood_round_end(
                                  round_.start, round_.last_gain.value_or(round_.start)));
  }

  std::optional<std::string> model_error;

 private:
  SearchRounds& rounds_;
  SearchRound& round_;
  const SharedBest::Solution& drawn_from_;
  const SharedBest::Acceptance acceptance_;
};

NeighbourhoodRounds::NeighbourhoodRounds(SearchRounds& rounds)
    : rounds_(rounds),
      context_(rounds.context()),
      picker_(context_.model, context_.rows),
      random_(context_.settings.seed) {}

// The workers of one phase of rounds, kept by the thread that runs the phase.
struct NeighbourhoodRounds::Workers {
  explicit Workers(int most) : most(most) {
    wakes.reserve(static_cast<std::size_t>(most));
    threads.reserve(static_cast<std::size_t>(most));
  }

  const int most;
  // Never beyond `most`: each worker holds a reference to its own.
  std::vector<WakeSignal> wakes;
  std::vector<std::thread> threads;
  std::atomic<int> running{0};
  bool cannot_grow = false;  // a start failed: the phase goes on with those it has
};

void NeighbourhoodRounds::run(const std::filesystem::path& clasp) {
  Workers workers(context_.settings.threads);
  start_workers(clasp, workers);
  while (workers.running.load() > 0) {
    // The workers end before this thread leaves, whatever fails on it meanwhile.
    bool ending = true;
    try {
      context_.wake.wait(kWorkerWatchInterval);
      context_.wake.drain();
      rounds_.collect_local_search();
      ending = context_.stop_requested.load() || rounds_.best().optimum_known() || rounds_.failed();
      // A thread that a local search has given back runs rounds from now on.
      if (!ending && rounds_open()) start_workers(clasp, workers);
    } catch (const std::exception& error) {
      rounds_.fail(error.what());
    } catch (...) {
      rounds_.fail("an exception of unknown type");
    }
    if (ending) {
      for (const WakeSignal& wake : workers.wakes) wake.notify();
    }
  }
  for (std::thread& thread : workers.threads) thread.join();
}

void NeighbourhoodRounds::start_workers(const std::filesystem::path& clasp, Workers& workers) {
  const auto wanted = static_cast<std::size_t>(std::min(workers.most, rounds_.clasp_threads()));
  while (!workers.cannot_grow && workers.threads.size() < wanted) {
    // A failure is the search's only when no worker runs.
    const auto failed_to_start = [&](std::string cause) {
      workers.cannot_grow = true;
      if (!workers.threads.empty()) return;
      const concurrency::MutexLock lock(rounds_.standing.mutex);
      rounds_.standing.outcome.io_error = std::move(cause);
    };
    std::expected<WakeSignal, std::string> wake = WakeSignal::create();
    if (!wake) return failed_to_start(wake.error());
    workers.wakes.push_back(std::move(*wake));
    const WakeSignal& own_wake = workers.wakes.back();
    const std::uint64_t seed = random_();
    workers.running.fetch_add(1);
    try {
      workers.threads.emplace_back([this, &clasp, &own_wake, &workers, seed] {
        // No exception leaves the worker: it becomes the search's failure.
        try {
          run_worker(clasp, own_wake, seed);
        } catch (const std::exception& error) {
          rounds_.fail(error.what());
        } catch (...) {
          rounds_.fail("an exception of unknown type");
        }
        workers.running.fetch_sub(1);
        context_.wake.notify();
      });
    } catch (const std::system_error& error) {
      workers.running.fetch_sub(1);
      workers.wakes.pop_back();
      return failed_to_start("cannot start a neighbourhood round: " + error.code().message());
    } catch (const std::exception& error) {
      workers.running.fetch_sub(1);
      workers.wakes.pop_back();
      workers.cannot_grow = true;
      rounds_.fail(error.what());
      return;
    }
  }
}

bool NeighbourhoodRounds::rounds_open() {
  const concurrency::MutexLock lock(rounds_.standing.mutex);
  return !over(Clock::now());
}

void NeighbourhoodRounds::run_worker(const std::filesystem::path& clasp, const WakeSignal& wake,
                                     std::uint64_t seed) {
  std::mt19937_64 random(seed);
  RowActivities held(context_.rows);
  for (;;) {
    std::optional<SharedBest::Solution> best;
    std::int32_t size = 0;
    {
      const concurrency::MutexLock lock(rounds_.standing.mutex);
      if (over(Clock::now())) return;
      best = rounds_.best().solution();
      size = rounds_.standing.policy.neighbourhood_size();
    }
    held.move_to(best->values);
    std::optional<AspifProgram> neighbourhood = draw(held, best->inner, size, random);
    if (!neighbourhood) {
      const concurrency::MutexLock lock(rounds_.standing.mutex);
      if (!context_.stop_requested.load()) rounds_.standing.full_round_next = true;
      return;
    }
    SearchRound round(0, context_.program, std::move(neighbourhood), true);
    const bool sideways = random() % 10 < kSidewaysRoundsInTen;
    const std::string hint = sideways ? round.program().objective_signs
                                      : round.program().objective_signs +
                                            SearchRounds::solution_hint(round, best->values);
    std::vector<std::string> arguments;
    {
      const concurrency::MutexLock lock(rounds_.standing.mutex);
      if (over(Clock::now())) return;
      // A better solution found meanwhile may leave this neighbourhood nothing below it (or,
      // sideways, at most it).
      const Int128 bound = sideways ? rounds_.best().cost_at_most_best(round.program())
                                    : rounds_.best().cost_below_best(round.program());
      if (bound < 0) continue;
      round.number = rounds_.standing.outcome.rounds++;
      arguments = rounds_.round_arguments(clasp, round, hint, 1, bound);
    }
    auto process = ClaspProcess::start(clasp, arguments);
    if (!process) {
      const concurrency::MutexLock lock(rounds_.standing.mutex);
      rounds_.standing.start_failure = process.error();
      return;
    }
    run_round(*process, round, *best, hint, wake,
              sideways ? SharedBest::Acceptance::kNoWorse : SharedBest::Acceptance::kBetter);
  }
}

bool NeighbourhoodRounds::over(Clock::time_point now) const {
  return rounds_.search_ended() || rounds_.standing.start_failure ||
         rounds_.standing.full_round_next || rounds_.standing.policy.full_round_due() ||
         context_.stop_requested.load() || rounds_.past_deadline(now);
}

void NeighbourhoodRounds::run_round(ClaspProcess& process, SearchRound& round,
                                    const SharedBest::Solution& drawn_from, const std::string& hint,
                                    const WakeSignal& wake, SharedBest::Acceptance acceptance) {
  RoundListener listener(rounds_, round, drawn_from, acceptance);
  std::string error_tail;
  round.start = Clock::now();
  ClaspExchange exchange(process, program_parts(round.program(), hint), wake, round.parser,
                         error_tail, context_.settings.log_search_progress);
  const std::expected<void, std::string> done = exchange.run(listener);
  process.wait(exchange.exit_deadline());
  const ClaspResult result = round.parser.result();
  const bool finished =
      result == ClaspResult::kOptimumFound || result == ClaspResult::kUnsatisfiable;
  SearchStanding& standing = rounds_.standing;
  const concurrency::MutexLock lock(standing.mutex);
  SearchOutcome& outcome = standing.outcome;
  if (!done) outcome.io_error = done.error();
  if (round.parser.format_error()) outcome.format_error = round.parser.format_error();
  if (listener.model_error) outcome.model_error = listener.model_error;
  // A sideways round without gain says nothing of the neighbourhoods' size.
  if (acceptance == SharedBest::Acceptance::kBetter || round.last_gain) {
    standing.policy.after_neighbourhood_round(
        {.finished = finished, .improved = round.last_gain.has_value(), .at = Clock::now()});
  }
  if (standing.neighbourhood_failed) return;  // the failure's result and error output stay
  outcome.last_result = result;
  // A clasp that ended without a result, unasked, failed; its error output says why.
  if (result == ClaspResult::kNone && !round.restarting && !outcome.interrupted) {
    standing.neighbourhood_failed = true;
    outcome.error_tail = std::move(error_tail);
    outcome.ending = exchange.ending();
  }
}

std::optional<AspifProgram> NeighbourhoodRounds::draw(const RowActivities& held,
                                                      Int128 best_inner, std::int32_t size,
                                                      std::mt19937_64& random) const {
  for (int draw = 0; draw < kNeighbourhoodDraws; ++draw) {
    context_.begin_step(EngineStep::kNeighbourhoodDraw);
    std::optional<AspifProgram> neighbourhood =
        program_around(held, picker_.pick(held.solution(), size, random));
    if (neighbourhood && SharedBest::cost_below(*neighbourhood, best_inner) >= 0) {
      return neighbourhood;
    }
    if (context_.stop_requested.load()) break;
  }
  return std::nullopt;
}

std::optional<AspifProgram> NeighbourhoodRounds::program_around(const RowActivities& held,
                                                               const std::vector<bool>& free) const {
  const std::span<const std::int64_t> best = held.solution();
  Domains domains = picker_.domains();
  std::vector<std::int32_t> free_vars;
  for (std::size_t var = 0; var < domains.size(); ++var) {
    if (free[var]) {
      free_vars.push_back(static_cast<std::int32_t>(var));
    } else {
      domains[var] = {best[var], best[var]};
    }
  }
  domains = propagate_neighbourhood(context_.rows, std::move(domains), free_vars, held,
                                    &context_.stop_requested);
  // The constraints that can fail are few: those with a variable the narrowing left open.
  const std::optional<std::vector<std::int32_t>> open =
      constraints_with_open_variables(context_.rows, domains);
  std::expected<AspifProgram, std::string> program =
      open ? translate_to_aspif(context_.model, std::move(domains), &context_.stop_requested, *open)
           : translate_to_aspif(context_.model, std::move(domains), &context_.stop_requested);
  if (!program || !program->objective.has_minimize) return std::nullopt;
  return std::move(*program);
}

}  // namespace tessaryn::cp_sat::engine
