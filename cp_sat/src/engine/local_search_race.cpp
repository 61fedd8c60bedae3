// The local search on its own thread beside clasp: each solution it finds is kept if it is the
// best so far, and the solving thread is woken to take it, checked against the model.

#include <time.h>

#include <algorithm>
#include <exception>
#include <future>
#include <memory>
#include <system_error>
#include <utility>

#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/local_search.hpp"
#include "cp_sat/src/engine/local_search_race.hpp"
#include "cp_sat/src/engine/solution_check.hpp"
#include "cp_sat/src/engine/thread_starter.hpp"
#include "cp_sat/src/engine/wake_signal.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

// Moves between two looks at the halt request: well below a millisecond.
constexpr std::int64_t kMovesBetweenChecks = 16;
// Looks at the halt request between two reads of the thread's running time, a system call of
// about a microsecond.
constexpr int kChecksBetweenClockReads = 16;
// After a solution, a search that stalls this many times in a row (starting again from the
// best solution known after each but the last) gives its thread back: from then on the
// neighbourhood rounds make the gains, and they take the thread.
constexpr int kStallsAfterSolution = 2;

// The time this thread has run. Patience counts it, not the wall clock: on a loaded machine
// the search still gets its whole patience of work before it gives up on a first solution.
std::chrono::nanoseconds thread_running_time() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

std::expected<std::unique_ptr<LocalSearchRace>, std::string> LocalSearchRace::start(
    const CpModelProto& model, std::shared_ptr<const LinearRows> rows,
    std::shared_ptr<const LeastMeasures> least, Domains domains, const WakeSignal& wake,
    const ThreadStarter& start_thread, const StepHook& step_hook, int searches,
    std::uint64_t first_seed, std::chrono::nanoseconds patience) {
  std::unique_ptr<LocalSearchRace> race(new LocalSearchRace(model, wake, patience));
  LocalSearchRace* running = race.get();
  {
    const concurrency::MutexLock lock(race->mutex_);
    race->threads_.reserve(static_cast<std::size_t>(std::max(searches, 0)));
  }
  // The first search prepares the rows that every search reads; the others wait for them, and
  // fail with it when it fails.
  auto rows_built = std::make_shared<std::promise<std::shared_ptr<const LocalSearchRows>>>();
  const std::shared_future<std::shared_ptr<const LocalSearchRows>> search_rows =
      rows_built->get_future().share();
  std::function<void()> build_rows = [running, rows_built, rows = std::move(rows),
                                      least = std::move(least), domains = std::move(domains)] {
    try {
      rows_built->set_value(LocalSearchRows::build(running->model_, rows, std::move(least), domains,
                                                   &running->halted_));
    } catch (...) {
      rows_built->set_exception(std::current_exception());
      throw;
    }
  };
  for (int search = 0; search < searches; ++search) {
    const std::uint64_t seed = first_seed + static_cast<std::uint64_t>(search);
    race->running_.fetch_add(1);
    try {
      std::function<void()> build = search == 0 ? std::move(build_rows) : nullptr;
      std::thread thread =
          start_thread([running, search_rows, seed, build = std::move(build), hook = step_hook] {
            // No exception leaves the thread: it becomes the race's failure.
            try {
              if (hook) hook(EngineStep::kLocalSearch);
              if (build) build();
              running->search(search_rows.get(), seed);
            } catch (const std::exception& error) {
              running->fail(error.what());
            } catch (...) {
              running->fail("an exception of unknown type");
            }
            running->running_.fetch_sub(1);
          });
      const concurrency::MutexLock lock(race->mutex_);
      race->threads_.push_back(std::move(thread));
    } catch (const std::system_error& error) {
      race->running_.fetch_sub(1);
      return std::unexpected("cannot start the local search thread: " + error.code().message());
    }
  }
  return race;
}

LocalSearchRace::~LocalSearchRace() {
  halt();
  // Joined outside the mutex, which the searches take until they end.
  std::vector<std::thread> threads;
  {
    const concurrency::MutexLock lock(mutex_);
    threads = std::move(threads_);
  }
  for (std::thread& thread : threads) {
    if (thread.joinable()) thread.join();
  }
}

void LocalSearchRace::halt() { halted_.store(true); }

std::optional<LocalSearchSolution> LocalSearchRace::take() {
  std::optional<LocalSearchSolution> solution;
  {
    const concurrency::MutexLock lock(mutex_);
    solution = std::exchange(waiting_, std::nullopt);
  }
  // The search's own count is not trusted: a solution goes out only if the model holds. It is
  // checked here, on the taker's thread, so that the searches go on meanwhile and a solution
  // overtaken before it is taken is never checked.
  if (!solution || !find_solution_violation(model_, solution->values)) return solution;
  const concurrency::MutexLock lock(mutex_);
  if (best_known_ && best_known_->objective == solution->objective) best_known_.reset();
  return std::nullopt;
}

bool LocalSearchRace::keep_best(const LocalSearchSolution& solution) {
  if (best_known_ && best_known_->objective <= solution.objective) return false;
  best_known_ = solution;
  return true;
}

void LocalSearchRace::share(std::span<const std::int64_t> values, Int128 objective) {
  const concurrency::MutexLock lock(mutex_);
  keep_best(LocalSearchSolution{{values.begin(), values.end()}, objective, false});
}

void LocalSearchRace::search(std::shared_ptr<const LocalSearchRows> rows, std::uint64_t seed) {
  if (halted_.load()) return;
  LocalSearch local_search(model_, std::move(rows), seed);
  auto last_gain = thread_running_time();
  std::optional<Int128> best;  // of this search since its last start
  int stalls = 0;              // in a row, since its last gain
  const auto keep = [&](std::span<const std::int64_t> values, Int128 objective) {
    last_gain = thread_running_time();
    best = objective;
    stalls = 0;
    LocalSearchSolution solution{
        {values.begin(), values.end()}, objective, objective <= local_search.objective_floor()};
    {
      const concurrency::MutexLock lock(mutex_);
      if (!keep_best(solution)) return;
      waiting_ = std::move(solution);
    }
    wake_.notify();
  };
  // A search that stalls before its first solution gives its thread back; after one, it goes
  // on from the best solution known when another search or clasp has found a better one, and
  // gives its thread back once it has stalled kStallsAfterSolution times in a row.
  std::size_t fewest_broken_rows = local_search.fewest_broken_rows();
  const auto go_on_when_stalled = [&] {
    if (!best && local_search.fewest_broken_rows() < fewest_broken_rows) {
      fewest_broken_rows = local_search.fewest_broken_rows();
      last_gain = thread_running_time();
    }
    if (thread_running_time() - last_gain < patience_) return true;
    last_gain = thread_running_time();
    const concurrency::MutexLock lock(mutex_);
    if (!best_known_) return best.has_value();
    if (best && ++stalls >= kStallsAfterSolution) return false;
    if (!best || best_known_->objective < *best) {
      best = best_known_->objective;
      local_search.restart_from(best_known_->values, best_known_->objective);
    }
    return true;
  };
  int checks = 0;
  while (!halted_.load() && (++checks % kChecksBetweenClockReads != 0 || go_on_when_stalled()) &&
         local_search.run(kMovesBetweenChecks, keep)) {
  }
}

void LocalSearchRace::fail(const char* cause) noexcept {
  {
    const concurrency::MutexLock lock(mutex_);
    if (failure_) return;
    try {
      failure_ = cause;
    } catch (...) {
      failure_.emplace();  // without its text when even that is out of memory
    }
  }
  wake_.notify();
}

std::optional<std::string> LocalSearchRace::failure() const {
  const concurrency::MutexLock lock(mutex_);
  return failure_;
}

}  // namespace tessaryn::cp_sat::engine
