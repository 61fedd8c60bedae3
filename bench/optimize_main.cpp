// Runs the whole optimizer on a stored school record file and writes every event as one JSON
// line on standard output as it arrives, then a summary line. SIGINT or SIGTERM stops the run
// as --stop-at does; the summary follows and the exit status is 128 + the signal.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "bench/run_stopper.hpp"
#include "bench/school_file.hpp"
#include "concurrency/src/thread_safety.hpp"
#include "json/src/writer.hpp"
#include "optimizer/src/input/build_optimizer_input.hpp"
#include "optimizer/src/run/roster_optimizer.hpp"
#include "optimizer/src/run/total_sessions.hpp"
#include "optimizer/src/solve/solver_parameters.hpp"

namespace {

using namespace tessaryn;
using optimizer::OptimizerActivityEvent;
using optimizer::SolutionProgressEvent;

// Standard output, one JSON line at a time: the run's sinks are called from the solver's threads.
class LinePrinter {
 public:
  // The text is finished before the lock is taken, so threads wait for each other only while
  // printing. A writer that cannot finish still yields one valid JSON line.
  void print(json::Writer writer) EXCLUDES(mutex_) {
    auto text = std::move(writer).finish();
    const concurrency::MutexLock lock(mutex_);
    std::printf("%s\n", text ? text->c_str() : "{\"error\":\"unwritable event\"}");
    // Flushing each line lets a reader on a pipe see an event when it happens, not when the buffer
    // fills.
    std::fflush(stdout);
  }

 private:
  concurrency::Mutex mutex_;
};

// Each call has its own writer, so concurrent events share nothing but the printer.
void write_progress(LinePrinter& lines, const SolutionProgressEvent& event) {
  json::Writer writer = json::Writer::ipc();
  writer.begin_object().key("event").string("solution");
  writer.key("solutionIndex").unsigned_integer(event.solution_index);
  writer.key("objectiveValue").number(event.objective_value);
  writer.key("bestObjectiveBound").number(event.best_objective_bound);
  writer.key("elapsedSecs").number(event.elapsed_secs);
  writer.key("idealObjective").number(event.ideal_objective);
  writer.key("worstObjective").number(event.worst_objective);
  writer.end_object();
  lines.print(std::move(writer));
}

// The tag is looked up by the variant's index, so kActivityEventTags must keep the order of the
// event's alternatives.
void write_activity(LinePrinter& lines, const OptimizerActivityEvent& event) {
  json::Writer writer = json::Writer::ipc();
  writer.begin_object().key("event").string(optimizer::kActivityEventTags[event.index()]);
  std::visit(
      [&](const auto& value) {
        using Event = std::decay_t<decltype(value)>;
        // Written for every alternative, so each event type needs an elapsed_secs. Types without a
        // branch below are reported with just their tag and this time.
        writer.key("elapsedSecs").number(value.elapsed_secs);
        if constexpr (std::is_same_v<Event, optimizer::RosterFound>) {
          writer.key("iteration").unsigned_integer(value.iteration);
        } else if constexpr (std::is_same_v<Event, optimizer::RepairSuggested>) {
          writer.key("repair");
          roster::RosterRepair::write_json(writer, value.repair);
        } else if constexpr (std::is_same_v<Event, optimizer::SolverFailed>) {
          writer.key("message").string(value.message);
        } else if constexpr (std::is_same_v<Event, optimizer::ProofFound>) {
          writer.key("proof").string(optimizer::proof_name(value.proof));
        } else if constexpr (std::is_same_v<Event, optimizer::ElasticSnapshot>) {
          // A table keeps each JSON key beside its field. Most pairs are a reached count followed
          // by its total.
          const std::pair<const char*, std::uint32_t> counts[] = {
              {"sessionsPlaced", value.sessions_placed},
              {"sessionsTotal", value.sessions_total},
              {"teacherBlocksKept", value.teacher_blocks_kept},
              {"teacherBlocksTotal", value.teacher_blocks_total},
              {"avoidancesKept", value.avoidances_kept},
              {"avoidancesTotal", value.avoidances_total},
              {"weeklyCapMet", value.weekly_cap_met},
              {"weeklyCapTotal", value.weekly_cap_total},
              {"dailyMinimumMet", value.daily_minimum_met},
              {"dailyMinimumTotal", value.daily_minimum_total},
              {"onCallCovered", value.on_call_covered},
              {"onCallTotal", value.on_call_total},
              {"activityHoursMet", value.activity_hours_met},
              {"activityHoursTotal", value.activity_hours_total},
              {"roomSlotsOk", value.room_slots_ok},
              {"roomSlotsTotal", value.room_slots_total},
              {"pinsKept", value.pins_kept},
              {"pinsTotal", value.pins_total}};
          for (const auto& [name, count] : counts) writer.key(name).unsigned_integer(count);
        }
      },
      static_cast<const OptimizerActivityEvent::variant&>(event));
  writer.end_object();
  lines.print(std::move(writer));
}

int usage(const char* program) {
  std::fprintf(stderr, "usage: %s FILE [--seconds N] [--workers K] [--seed N] [--stop-at S]\n",
               program);
  return 2;
}

}  // namespace

// Returns 2 for bad arguments or an unreadable school and 1 when the optimizer reports an error.
// Otherwise the summary is printed and the status is 0, or 128 plus the signal: 130 after SIGINT,
// which is 2.
int main(int argc, char** argv) {
  if (argc < 2) return usage(argv[0]);
  std::optional<double> seconds;
  std::optional<double> stop_at;
  for (int i = 2; i < argc; ++i) {
    const std::string option = argv[i];
    // An option that lacks its value fails this test and the next, and so ends in the usage text.
    if ((option == "--seconds" || option == "--stop-at") && i + 1 < argc) {
      char* end = nullptr;
      const double value = std::strtod(argv[++i], &end);
      // Refuses text with no number in it, text with something after the number, and values out of
      // range. Writing !(value > 0) also catches NaN, which value <= 0 would let through. The
      // upper limit refuses infinity and keeps the later conversion to clock ticks in range.
      if (end == argv[i] || *end != '\0' || !(value > 0) || value > 1e6) {
        std::fprintf(stderr, "%s takes a number of seconds above 0\n", option.c_str());
        return 2;
      }
      (option == "--seconds" ? seconds : stop_at) = value;
    } else if ((option == "--workers" || option == "--seed") && i + 1 < argc) {
      if (!optimizer::parse_i32(argv[++i])) {
        std::fprintf(stderr, "%s takes a whole number\n", option.c_str());
        return 2;
      }
      // The worker count and seed go into the environment because run() takes no argument for
      // them. This happens before any thread is started here, since setenv must not race with
      // threads that read the environment.
      setenv(option == "--workers" ? optimizer::kWorkersVariable : optimizer::kSeedVariable,
             argv[i], 1);
    } else {
      return usage(argv[0]);
    }
  }

  const std::optional<domain::School> school = bench::read_school_file(argv[1]);
  if (!school) return 2;
  const optimizer::OptimizerInput input = optimizer::build_optimizer_input(*school);

  const optimizer::CpSatOptimizer optimizer;
  LinePrinter lines;
  const auto token = optimizer::CancelToken::create();
  const auto start = std::chrono::steady_clock::now();
  const auto since_start = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  // --stop-at counts from start and cancels through the token, while --seconds is handed to the
  // optimizer as its own limit. Both may be given.
  std::optional<std::chrono::steady_clock::time_point> stop_time;
  if (stop_at) {
    stop_time = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(*stop_at));
  }
  int stopped_by = 0;
  double wall_secs = 0.0;
  // The lambda limits the stopper's life to the run. It is made before the optimizer can start
  // threads, so they inherit the blocked signals, and its thread is joined before the result is
  // looked at.
  auto roster = [&] {
    const bench::RunStopper stopper(token, stop_time);
    auto result = optimizer.run(
        input, seconds, token, nullptr,
        [&lines](const SolutionProgressEvent& event) { write_progress(lines, event); },
        [&lines](const OptimizerActivityEvent& event) { write_activity(lines, event); });
    // Taken before the stopper is destroyed, so the time for ending its thread is not counted.
    wall_secs = since_start();
    // Must be read while the stopper still exists. It stays 0 when the run ended by itself or at
    // the stop time.
    stopped_by = stopper.signal();
    return result;
  }();
  // An error returns 1 even when a signal stopped the run.
  if (!roster) {
    std::fprintf(stderr, "%s\n", roster.error().message().c_str());
    return 1;
  }
  // A negative total is raised to 0 first, as the cast would turn it into a huge count.
  const std::uint32_t total =
      static_cast<std::uint32_t>(std::max(optimizer::total_sessions(input), 0));
  // Elective sessions are stored apart from the ordinary assignments, and both count as placed.
  const std::uint64_t placed = roster->assignments.size() + roster->elective_sessions.size();
  json::Writer writer = json::Writer::ipc();
  writer.begin_object().key("summary").begin_object();
  writer.key("status").string(
      roster::kRosterStatusNames[static_cast<std::size_t>(roster->metadata.status)]);
  writer.key("objective").number(roster->metadata.objective_value);
  writer.key("bound").number(roster->metadata.best_objective_bound);
  writer.key("elapsedSecs").number(roster->metadata.elapsed_secs);
  writer.key("wallSecs").number(wall_secs);
  writer.key("lessonsPlaced").unsigned_integer(placed);
  // The subtraction is unsigned, so it needs the comparison: 33 placed of 35 gives 2 missing,
  // while 36 of 35 gives 0 and does not wrap round.
  writer.key("lessonsMissing").unsigned_integer(placed >= total ? 0 : total - placed);
  writer.key("repairs").unsigned_integer(roster->repairs.size());
  writer.end_object().end_object();
  lines.print(std::move(writer));
  // Stopped by a signal: its summary is the run's so far, and the status says how it ended.
  return stopped_by != 0 ? 128 + stopped_by : 0;
}
