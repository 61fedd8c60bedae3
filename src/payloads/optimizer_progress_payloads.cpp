/*
 * Writes the optimizer's progress messages as JSON text. Each function fills one object in a fresh
 * IPC writer and returns its text. For an activity event, the tag is looked up by the variant's
 * index, then a visitor adds that alternative's own members to the object already open. Keys
 * appear in the order of the calls.
 */
#include "src/payloads/optimizer_progress_payloads.hpp"

#include "json/src/writer.hpp"
#include "src/payloads/ipc_text.hpp"

namespace tessaryn::app::payloads {
namespace {

using optimizer::ConflictFound;
using optimizer::ElasticSnapshot;
using optimizer::PatternCut;
using optimizer::PinnedTimedOut;
using optimizer::PlanProposed;
using optimizer::PlansExhausted;
using optimizer::ProofFound;
using optimizer::RepairSuggested;
using optimizer::RosterFound;
using optimizer::SolverFailed;

// Writes the members that follow "kind".
struct ActivityMembers {
  // Borrowed from optimizer_activity, which opens the object before the visit and closes it after.
  // The operators therefore write members only and must leave every array they open closed. The
  // reference also lets them be const and still write.
  json::Writer& writer;

  // Shared by the events that belong to an iteration, so that both figures come first and in the
  // same order. The other events write "elapsedSecs" alone.
  void iteration_and_time(std::uint32_t iteration, double elapsed_secs) const {
    writer.key("iteration").unsigned_integer(iteration);
    writer.key("elapsedSecs").number(elapsed_secs);
  }
  void operator()(const PlanProposed& event) const {
    iteration_and_time(event.iteration, event.elapsed_secs);
  }
  void operator()(const ConflictFound& event) const {
    iteration_and_time(event.iteration, event.elapsed_secs);
  }
  void operator()(const PatternCut& event) const {
    iteration_and_time(event.iteration, event.elapsed_secs);
    writer.key("pinCount").unsigned_integer(event.pin_count);
    // The days are widened to unsigned integers and written as numbers, so days 1 and 3 give
    // [1,3]. An empty list gives [].
    writer.key("days").begin_array();
    for (std::uint8_t day : event.days) writer.unsigned_integer(day);
    writer.end_array();
    writer.key("items").begin_array();
    for (const std::string& item : event.items) writer.string(item);
    writer.end_array();
  }
  void operator()(const PinnedTimedOut& event) const {
    iteration_and_time(event.iteration, event.elapsed_secs);
  }
  void operator()(const PlansExhausted& event) const {
    iteration_and_time(event.iteration, event.elapsed_secs);
    // Here "proof" is a boolean, while ProofFound writes a name under the same key. A reader has
    // to look at "kind" first.
    writer.key("proof").boolean(event.proof);
  }
  void operator()(const RosterFound& event) const {
    iteration_and_time(event.iteration, event.elapsed_secs);
  }
  void operator()(const RepairSuggested& event) const {
    writer.key("elapsedSecs").number(event.elapsed_secs);
    // The key is written alone because the repair writes its own value. Nothing may be written
    // between the two calls.
    writer.key("repair");
    roster::RosterRepair::write_json(writer, event.repair);
  }
  void operator()(const ProofFound& event) const {
    writer.key("elapsedSecs").number(event.elapsed_secs);
    writer.key("proof").string(optimizer::proof_name(event.proof));
  }
  void operator()(const ElasticSnapshot& event) const {
    writer.key("elapsedSecs").number(event.elapsed_secs);
    // Pairs each key with its counter so that one loop can write them all; the order of the rows
    // is the order in the text. The keys are views of string literals, so they stay valid. A new
    // counter needs just a row here.
    const std::pair<std::string_view, std::uint32_t> counters[] = {
        {"sessionsPlaced", event.sessions_placed},
        {"sessionsTotal", event.sessions_total},
        {"teacherBlocksKept", event.teacher_blocks_kept},
        {"teacherBlocksTotal", event.teacher_blocks_total},
        {"avoidancesKept", event.avoidances_kept},
        {"avoidancesTotal", event.avoidances_total},
        {"weeklyCapMet", event.weekly_cap_met},
        {"weeklyCapTotal", event.weekly_cap_total},
        {"dailyMinimumMet", event.daily_minimum_met},
        {"dailyMinimumTotal", event.daily_minimum_total},
        {"onCallCovered", event.on_call_covered},
        {"onCallTotal", event.on_call_total},
        {"activityHoursMet", event.activity_hours_met},
        {"activityHoursTotal", event.activity_hours_total},
        {"roomSlotsOk", event.room_slots_ok},
        {"roomSlotsTotal", event.room_slots_total},
        {"pinsKept", event.pins_kept},
        {"pinsTotal", event.pins_total},
    };
    for (const auto& [key, count] : counters) writer.key(key).unsigned_integer(count);
  }
  void operator()(const SolverFailed& event) const {
    writer.key("elapsedSecs").number(event.elapsed_secs);
    writer.key("message").string(event.message);
  }
};

}  // namespace

// The solution's index comes first, then its objective, the bound and the time, then the ideal and
// worst objectives.
std::string solution_progress(const optimizer::SolutionProgressEvent& event) {
  json::Writer writer = json::Writer::ipc();
  writer.begin_object();
  writer.key("solutionIndex").unsigned_integer(event.solution_index);
  writer.key("objectiveValue").number(event.objective_value);
  writer.key("bestObjectiveBound").number(event.best_objective_bound);
  writer.key("elapsedSecs").number(event.elapsed_secs);
  writer.key("idealObjective").number(event.ideal_objective);
  writer.key("worstObjective").number(event.worst_objective);
  writer.end_object();
  return ipc_text(std::move(writer));
}

std::string optimizer_activity(const optimizer::OptimizerActivityEvent& event) {
  json::Writer writer = json::Writer::ipc();
  writer.begin_object();
  // The tag is picked by the index of the alternative held, so kActivityEventTags must list its
  // names in the order of the variant's alternatives. Reordering one without the other would label
  // events with the wrong kind.
  writer.key("kind").string(optimizer::kActivityEventTags[event.index()]);
  // The event type derives from its variant, and the cast hands std::visit that base. The overload
  // for the alternative held is chosen at compile time, so an alternative without an operator does
  // not compile.
  std::visit(ActivityMembers{writer},
             static_cast<const optimizer::OptimizerActivityEvent::variant&>(event));
  writer.end_object();
  return ipc_text(std::move(writer));
}

std::string run_in_progress(const domain::EntityId& school, std::optional<double> budget_seconds,
                            double elapsed_secs) {
  json::Writer writer = json::Writer::ipc();
  writer.begin_object();
  writer.key("schoolId").string(school.to_string());
  writer.key("maxSeconds");
  // Tests whether a budget is present, not its value: a budget of 0 is written as a number, and
  // just a missing one as null.
  if (budget_seconds) {
    writer.number(*budget_seconds);
  } else {
    writer.null();
  }
  writer.key("elapsedSecs").number(elapsed_secs);
  writer.end_object();
  return ipc_text(std::move(writer));
}

}  // namespace tessaryn::app::payloads
