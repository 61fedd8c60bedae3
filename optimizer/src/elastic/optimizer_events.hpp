#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "roster/src/repairs/roster_repair.hpp"

namespace tessaryn::optimizer {

// One solution found during a run.
struct SolutionProgressEvent {
  std::uint32_t solution_index = 0;
  double objective_value = 0.0;
  double best_objective_bound = 0.0;
  double elapsed_secs = 0.0;
  double ideal_objective = 0.0;
  double worst_objective = 0.0;
  friend bool operator==(const SolutionProgressEvent&, const SolutionProgressEvent&) = default;
};

struct PlanProposed {
  std::uint32_t iteration = 0;
  double elapsed_secs = 0.0;
  friend bool operator==(const PlanProposed&, const PlanProposed&) = default;
};
struct ConflictFound {
  std::uint32_t iteration = 0;
  double elapsed_secs = 0.0;
  friend bool operator==(const ConflictFound&, const ConflictFound&) = default;
};
struct PatternCut {
  std::uint32_t iteration = 0;
  double elapsed_secs = 0.0;
  std::uint32_t pin_count = 0;
  std::vector<std::uint8_t> days;
  std::vector<std::string> items;
  friend bool operator==(const PatternCut&, const PatternCut&) = default;
};
struct PinnedTimedOut {
  std::uint32_t iteration = 0;
  double elapsed_secs = 0.0;
  friend bool operator==(const PinnedTimedOut&, const PinnedTimedOut&) = default;
};
struct PlansExhausted {
  std::uint32_t iteration = 0;
  double elapsed_secs = 0.0;
  bool proof = false;
  friend bool operator==(const PlansExhausted&, const PlansExhausted&) = default;
};
struct RosterFound {
  std::uint32_t iteration = 0;
  double elapsed_secs = 0.0;
  friend bool operator==(const RosterFound&, const RosterFound&) = default;
};
struct RepairSuggested {
  roster::RosterRepair repair;
  double elapsed_secs = 0.0;
  friend bool operator==(const RepairSuggested&, const RepairSuggested&) = default;
};
// What the solver's bound proves: some lesson must drop, or some rule must bend.
enum class Proof : std::uint8_t { RuleMustBend = 0, SessionMustDrop = 1 };
struct ProofFound {
  double elapsed_secs = 0.0;
  Proof proof = Proof::RuleMustBend;
  friend bool operator==(const ProofFound&, const ProofFound&) = default;
};
// Per family of elastic rules, how many instances hold and how many there are.
struct ElasticSnapshot {
  double elapsed_secs = 0.0;
  std::uint32_t sessions_placed = 0;
  std::uint32_t sessions_total = 0;
  std::uint32_t teacher_blocks_kept = 0;
  std::uint32_t teacher_blocks_total = 0;
  std::uint32_t avoidances_kept = 0;
  std::uint32_t avoidances_total = 0;
  std::uint32_t weekly_cap_met = 0;
  std::uint32_t weekly_cap_total = 0;
  std::uint32_t daily_minimum_met = 0;
  std::uint32_t daily_minimum_total = 0;
  std::uint32_t on_call_covered = 0;
  std::uint32_t on_call_total = 0;
  std::uint32_t activity_hours_met = 0;
  std::uint32_t activity_hours_total = 0;
  std::uint32_t room_slots_ok = 0;
  std::uint32_t room_slots_total = 0;
  std::uint32_t pins_kept = 0;
  std::uint32_t pins_total = 0;
  friend bool operator==(const ElasticSnapshot&, const ElasticSnapshot&) = default;
};
// The solver engine failed in one solve of the run; the run keeps what it found before.
struct SolverFailed {
  double elapsed_secs = 0.0;
  // "internal solver failure: " and the cause, as the run's error would say it.
  std::string message;
  friend bool operator==(const SolverFailed&, const SolverFailed&) = default;
};

// The optimizer's activity; the variant's index is the event's tag. This optimizer sends
// only rosterFound, repairSuggested, proofFound, elasticSnapshot and solverFailed.
struct OptimizerActivityEvent
    : std::variant<PlanProposed, ConflictFound, PatternCut, PinnedTimedOut, PlansExhausted,
                   RosterFound, RepairSuggested, ProofFound, ElasticSnapshot, SolverFailed> {
  using variant::variant;
};

inline constexpr std::array<std::string_view, 10> kActivityEventTags = {
    "planProposed", "conflictFound",   "patternCut", "pinnedTimedOut",  "plansExhausted",
    "rosterFound",  "repairSuggested", "proofFound", "elasticSnapshot", "solverFailed"};

inline std::string_view proof_name(Proof proof) {
  return proof == Proof::SessionMustDrop ? "sessionMustDrop" : "ruleMustBend";
}

// Where events leave the optimizer; called from any of the run's threads, one call at a time.
using ProgressSink = std::function<void(const SolutionProgressEvent&)>;
using ActivitySink = std::function<void(const OptimizerActivityEvent&)>;

}  // namespace tessaryn::optimizer
