// The local search on its own thread beside clasp: each solution it finds is checked against
// the model, kept if it is the best so far, and the solving thread is woken to take it.

#include <time.h>

#include <system_error>

#include "cp_sat/src/engine/engine_state.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

// Moves between two looks at the halt request: well below a millisecond.
constexpr std::int64_t kMovesBetweenChecks = 16;
// Looks at the halt request between two reads of the thread's running time, a system call of
// about a microsecond.
constexpr int kChecksBetweenClockReads = 16;
// A search that finds nothing better in this much of its own running time gives its thread
// back to clasp.
constexpr auto kPatience = std::chrono::seconds(2);
constexpr std::uint64_t kLocalSearchSeed = 1;

// The time this thread has run. Patience counts it, not the wall clock: on a loaded machine
// the search still gets its whole patience of work before it gives up on a first solution.
std::chrono::nanoseconds thread_running_time() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

std::thread start_thread(std::function<void()> body) { return std::thread(std::move(body)); }

std::expected<std::unique_ptr<LocalSearchRace>, std::string> LocalSearchRace::start(
    const CpModelProto& model, Domains domains, const WakeSignal& wake,
    const ThreadStarter& start_thread) {
  std::unique_ptr<LocalSearchRace> race(new LocalSearchRace(model, wake));
  LocalSearchRace* running = race.get();
  try {
    race->thread_ =
        start_thread([running, domains = std::move(domains)] { running->search(domains); });
  } catch (const std::system_error& error) {
    return std::unexpected("cannot start the local search thread: " + error.code().message());
  }
  return race;
}

LocalSearchRace::~LocalSearchRace() {
  halt();
  if (thread_.joinable()) thread_.join();
}

void LocalSearchRace::halt() { halted_.store(true); }

std::optional<LocalSearchSolution> LocalSearchRace::take() {
  const std::lock_guard lock(mutex_);
  std::optional<LocalSearchSolution> solution = std::move(waiting_);
  waiting_.reset();
  return solution;
}

void LocalSearchRace::search(const Domains& domains) {
  if (halted_.load()) {
    running_.store(false);
    return;
  }
  LocalSearch local_search(model_, domains, kLocalSearchSeed, &halted_);
  auto last_gain = thread_running_time();
  const auto keep = [&](std::span<const std::int64_t> values, Int128 objective) {
    last_gain = thread_running_time();
    // The search's own count is not trusted: a solution goes out only if the model holds.
    if (find_solution_violation(model_, values)) return;
    {
      const std::lock_guard lock(mutex_);
      if (waiting_ && waiting_->objective <= objective) return;
      waiting_ = LocalSearchSolution{
          {values.begin(), values.end()}, objective, objective <= local_search.objective_floor()};
    }
    wake_.notify();
  };
  int checks = 0;
  const auto patient = [&] {
    return ++checks % kChecksBetweenClockReads != 0 ||
           thread_running_time() - last_gain < kPatience;
  };
  while (!halted_.load() && patient() && local_search.run(kMovesBetweenChecks, keep)) {
  }
  running_.store(false);
}

}  // namespace tessaryn::cp_sat::engine
