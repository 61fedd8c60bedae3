#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "cp_sat/src/engine/aspif_translation.hpp"
#include "cp_sat/src/engine/clasp_arguments.hpp"
#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/engine.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/hint_completion.hpp"
#include "cp_sat/src/engine/least_measures.hpp"
#include "cp_sat/src/engine/linear_rows.hpp"
#include "cp_sat/src/engine/local_search_race.hpp"
#include "cp_sat/src/engine/model_validation.hpp"
#include "cp_sat/src/engine/search_run.hpp"
#include "cp_sat/src/engine/solution_decoding.hpp"
#include "cp_sat/src/engine/solution_response.hpp"
#include "cp_sat/src/engine/solver_program.hpp"
#include "cp_sat/src/engine/wake_signal.hpp"
#include "cp_sat/src/platform/available_threads.hpp"
#include "cp_sat/src/platform/free_heap.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

CpSolverResponse early_response(CpSolverStatus status, std::string info, RunInstant start) {
  CpSolverResponse response;
  response.set_status(status);
  response.set_solution_info(std::move(info));
  response.set_wall_time(
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return response;
}

}  // namespace

std::unique_ptr<Engine> Engine::create() {
  // From the caller's encoding of a model on, the solves' large blocks go back when freed.
  platform::return_large_blocks_when_freed();
  return std::unique_ptr<Engine>(new Engine());
}

Engine::~Engine() = default;

std::expected<const WakeSignal*, std::string> Engine::wake_signal() {
  const concurrency::MutexLock lock(wake_mutex_);
  if (wake_ == nullptr) {
    auto wake = WakeSignal::create();
    if (!wake) return std::unexpected(wake.error());
    wake_ = std::make_unique<WakeSignal>(std::move(*wake));
  }
  return wake_.get();
}

CpSolverResponse Engine::solve(const CpModelProto& model, std::optional<RunInstant> deadline,
                               RunInstant asked_at) {
  const auto start = asked_at;
  const auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  if (auto error = find_parameter_error(parameters_)) {
    return early_response(MODEL_INVALID, *error, start);
  }
  if (auto error = find_model_error(model, &stop_requested_)) {
    return early_response(MODEL_INVALID, *error, start);
  }
  if (stop_requested_.load()) return stopped_before_search_response(elapsed());
  const SearchSettings settings =
      search_settings(parameters_, platform::available_threads(), deadline);
  if (deadline && *deadline <= std::chrono::steady_clock::now()) {
    return early_response(UNKNOWN, "time limit reached before the search", start);
  }
  std::expected<const WakeSignal*, std::string> wake = wake_signal();
  if (!wake) {
    return internal_failure_response("cannot start the search: " + wake.error(), elapsed());
  }
  // The rows are read once, with the objective's as the last, for the local search, for
  // completing a partial hint, for narrowing the domains and for the neighbourhood rounds.
  // A stop while they are read leaves some out, which the search then never starts on.
  const auto rows =
      std::make_shared<const LinearRows>(model, &stop_requested_, ObjectiveRow::kLast);
  // Every solution is compared and reported at its own cost: its measures at their least.
  const auto least = std::make_shared<const LeastMeasures>(model, *rows);
  // With a second worker the local search is half of them, the larger half of an odd number
  // (searches from their own seeds race: on a tight model the moves one needs to its first
  // solution spread over 1:6 between seeds), from before the hint's completion and the
  // narrowing; one worker keeps the run deterministic.
  std::unique_ptr<LocalSearchRace> local_search;
  std::optional<std::string> race_failure;  // answered once the hint is known
  if (settings.threads >= 2 && !stop_requested_.load()) {
    // Seed k's searches start where seed k - 1's end, so that two seeds share none.
    const int searches = (settings.threads + 1) / 2;
    const std::uint64_t first_seed = (settings.seed - 1) * static_cast<std::uint64_t>(searches) + 1;
    auto race = LocalSearchRace::start(model, rows, least, model_domains(model), **wake,
                                       start_thread_, step_hook_, searches, first_seed,
                                       local_search_patience_);
    if (race) {
      local_search = std::move(*race);
    } else {
      race_failure = race.error();
    }
  }
  // A hint that is a whole solution, or that its rows complete into one, is the first
  // solution, reported before any search; every later end of the solve keeps it.
  std::optional<std::vector<std::int64_t>> hinted = hinted_solution(model);
  if (!hinted && !stop_requested_.load()) {
    hinted = completed_hint(model, *rows, &stop_requested_);
  }
  if (hinted) least->apply(*hinted);
  const Int128 hinted_inner =
      hinted && model.has_objective() ? inner_objective(model.objective(), *hinted) : 0;
  const double floor =
      model.has_objective() ? scaled_objective(model.objective(), inner_objective_floor(model)) : 0;
  if (hinted && callback_ != nullptr) {
    callback_->on_solution(
        solution_response(model, *hinted, hinted_inner, FEASIBLE, floor, elapsed()));
  }
  const auto ended = [&](CpSolverResponse response) {
    if (!hinted) return response;
    CpSolverResponse kept =
        solution_response(model, *hinted, hinted_inner, FEASIBLE, floor, elapsed());
    // Not an internal failure: the solve has a solution to show.
    kept.set_solution_info("the hinted solution; " + response.solution_info());
    return kept;
  };
  if (race_failure) return ended(internal_failure_response(*race_failure, elapsed()));
  Domains domains = propagate_domains(*rows, model_domains(model), &stop_requested_);
  if (stop_requested_.load()) {
    return ended(stopped_before_search_response(elapsed()));
  }
  std::expected<AspifProgram, std::string> program =
      translate_to_aspif(model, std::move(domains), &stop_requested_);
  if (!program && program.error() == kTranslationStopped) {
    return ended(stopped_before_search_response(elapsed()));
  }
  if (!program) return ended(early_response(MODEL_INVALID, program.error(), start));
  std::expected<std::filesystem::path, std::string> clasp = locate_clasp();
  if (!clasp) {
    std::fprintf(stderr, "cp_sat: %s\n", clasp.error().c_str());
    return ended(internal_failure_response(clasp.error(), elapsed()));
  }
  if (stop_requested_.load()) {
    return ended(stopped_before_search_response(elapsed()));
  }
  // The full rounds send the text from a deflated copy of their own.
  FullProgramText full_text(std::exchange(program->text, std::string()));
  SearchContext context{model,     *program,        *rows,  *least, settings,
                        callback_, stop_requested_, **wake, start};
  context.local_search = local_search.get();
  context.step_hook = &step_hook_;
  if (hinted) context.incumbent = &*hinted;
  return run_search(context, full_text, *clasp);
}

void Engine::stop_search() {
  stop_requested_.store(true);
  const concurrency::MutexLock lock(wake_mutex_);
  if (wake_ != nullptr) wake_->notify();
}

}  // namespace tessaryn::cp_sat::engine
