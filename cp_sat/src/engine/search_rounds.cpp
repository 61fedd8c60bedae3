/*
 * Takes a clasp round from its command line to its end, for full rounds and neighbourhood rounds
 * alike. round_arguments and solution_hint prepare the start; while clasp runs, note_line marks
 * when it begins to solve, take_model offers its models to the shared best solution, and
 * tick_round decides when to interrupt it. How the search stands is kept in `standing` under its
 * mutex. best_ locks a mutex of its own, also while standing.mutex is held, so code under the best
 * solution's lock must not take standing.mutex.
 */
#include "cp_sat/src/engine/search_rounds.hpp"

#include <signal.h>

#include <algorithm>
#include <cstdio>

#include "cp_sat/src/engine/aspif_translation.hpp"
#include "cp_sat/src/engine/clasp_arguments.hpp"
#include "cp_sat/src/engine/clasp_exchange.hpp"
#include "cp_sat/src/engine/local_search_race.hpp"
#include "cp_sat/src/engine/search_round.hpp"
#include "cp_sat/src/engine/search_context.hpp"
#include "cp_sat/src/engine/solution_decoding.hpp"
#include "cp_sat/src/engine/text.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

// Written with a single fwrite, so that lines from rounds running side by side are not mixed.
void log_line(std::string_view line) {
  std::string text = "clasp: ";
  text.append(line);
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), stderr);
}

// An empty time means no limit. Comparing the optionals themselves would order an empty one before
// every time.
std::optional<SearchRounds::Clock::time_point> earliest(
    std::optional<SearchRounds::Clock::time_point> a,
    std::optional<SearchRounds::Clock::time_point> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

}  // namespace

SearchRounds::SearchRounds(const SearchContext& context)
    : context_(context), deadline_(context.settings.deadline), best_(context) {}

// With 8 threads and 3 local searches running, clasp gets 5; it keeps one even when the local
// searches take them all. The answer changes as they finish.
int SearchRounds::clasp_threads() const {
  const int threads = context_.settings.threads;
  const LocalSearchRace* race = context_.local_search;
  return race != nullptr ? std::max(1, threads - race->running()) : threads;
}

// A start_failure is not covered here: SearchRun asks for it first, to return its text as the
// problem.
bool SearchRounds::search_ended() const {
  const SearchOutcome& outcome = standing.outcome;
  return outcome.interrupted || best_.optimum_known() || outcome.thread_failure ||
         outcome.format_error || outcome.model_error || outcome.io_error ||
         standing.neighbourhood_failed;
}

// Called from catch handlers, so nothing may escape from it, not even a failed copy of the text.
void SearchRounds::fail(const char* cause) noexcept {
  const concurrency::MutexLock lock(standing.mutex);
  std::optional<std::string>& failure = standing.outcome.thread_failure;
  if (failure) return;
  try {
    failure = *cause != '\0' ? cause : "out of memory";
  } catch (...) {
    failure = "out of memory";  // short enough to need no memory of its own
  }
}

bool SearchRounds::failed() {
  const concurrency::MutexLock lock(standing.mutex);
  return standing.outcome.thread_failure.has_value();
}

// The solution is taken before the failure is looked at, so one found before a local search failed
// still counts.
void SearchRounds::collect_local_search() {
  best_.collect_local_search();
  const LocalSearchRace* race = context_.local_search;
  if (race == nullptr) return;
  if (std::optional<std::string> failure = race->failure()) fail(failure->c_str());
}

CpSolverResponse SearchRounds::final_response() {
  const concurrency::MutexLock lock(standing.mutex);
  return best_.final_response(standing.outcome);
}

// For a problem that the outcome does not record, such as a clasp that did not start.
CpSolverResponse SearchRounds::final_response(const std::string& problem) {
  const concurrency::MutexLock lock(standing.mutex);
  return best_.final_response(standing.outcome, problem);
}

bool SearchRounds::take_model(SearchRound& round, std::span<const std::int32_t> true_atoms,
                              const SharedBest::Solution* drawn_from,
                              SharedBest::Acceptance acceptance) {
  // Decoded against the program this round's clasp read, which for a neighbourhood is not the full
  // one.
  std::optional<std::vector<std::int64_t>> values = decode_solution(true_atoms, round.program());
  if (!values) return false;
  if (!round.first_model) round.first_model = Clock::now();
  // An equally good solution makes offer return false even when it is taken over, so it does not
  // prolong the round.
  if (best_.offer(std::move(*values), drawn_from, acceptance)) round.last_gain = Clock::now();
  return true;
}

std::optional<SearchRounds::Clock::time_point> SearchRounds::tick_round(
    ClaspExchange& exchange, Clock::time_point now, SearchRound& round,
    std::optional<Clock::time_point> end) {
  SearchOutcome& outcome = standing.outcome;
  const bool stopped = context_.stop_requested.load();
  const bool late = past_deadline(now);
  const int final_signal = round.clasp_solving ? SIGINT : SIGKILL;
  // When a stop and the deadline coincide, the stop is what gets recorded.
  if (!exchange.interrupted() && (stopped || late)) {
    outcome.interrupted = true;
    outcome.reached_deadline = late && !stopped;
    exchange.interrupt(final_signal, now);
  }
  // Not recorded as interrupted: the search ends here by a proof or a failure, not by being cut
  // short.
  if (!exchange.interrupted() && (best_.optimum_known() || outcome.thread_failure)) {
    exchange.interrupt(final_signal, now);
  }
  if (exchange.interrupted()) return deadline_;
  // `restarting` is what later tells another_round_due that the round was ended for a successor
  // rather than by itself.
  if (end && now >= *end) {
    round.restarting = true;
    exchange.interrupt(SIGINT, now);
  }
  return earliest(deadline_, end);
}

void SearchRounds::note_line(SearchRound& round, std::string_view line) const {
  if (line == "Solving...") {
    round.clasp_solving = true;
    // The first such line counts: a bounded round without a model yet is timed from here.
    if (!round.solving_since) round.solving_since = Clock::now();
  }
  if (context_.settings.log_search_progress) log_line(line);
}

std::vector<std::string> SearchRounds::round_arguments(const std::filesystem::path& clasp,
                                                       const SearchRound& round,
                                                       const std::string& hint, int threads,
                                                       std::optional<Int128> below_best) const {
  // A copy, since the context's settings are shared by the rounds and only the thread count
  // differs.
  SearchSettings settings = context_.settings;
  settings.threads = threads;
  std::vector<std::string> arguments = clasp_arguments(settings, !hint.empty(), round.number);
  // With a best solution, clasp looks only for better ones: a full round that finds none has
  // proven the best optimal.
  if (below_best) arguments.push_back("--opt-mode=opt," + to_text(*below_best));
  // A neighbourhood's clasp lives for a fraction of a second: looking for equivalent atoms
  // before it solves costs more of that than it saves.
  if (round.neighbourhood) arguments.push_back("--eq=0");
  if (context_.settings.log_search_progress) {
    std::string command = clasp.string();
    // Starts at 1 because the path of the binary stands in for arguments[0].
    for (std::size_t i = 1; i < arguments.size(); ++i) command += " " + arguments[i];
    log_line(command);
  }
  return arguments;
}

std::string SearchRounds::solution_hint(const SearchRound& round,
                                        const std::vector<std::int64_t>& solution) {
  // sign_directives takes a value or none for each variable; a solution has one for each.
  const std::vector<std::optional<std::int64_t>> values(solution.begin(), solution.end());
  return sign_directives(round.program(), values);
}

}  // namespace tessaryn::cp_sat::engine
