#include "optimizer/src/run/optimize_roster.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "optimizer/src/elastic/relaxation_bookkeeping.hpp"
#include "optimizer/src/model/build_model.hpp"
#include "optimizer/src/model/saturating.hpp"
#include "optimizer/src/run/objective_range.hpp"
#include "optimizer/src/run/read_roster_solution.hpp"
#include "optimizer/src/run/seed_hints.hpp"
#include "optimizer/src/run/warm_up_model.hpp"

namespace tessaryn::optimizer {
namespace {

using cp_sat::CpSolverResponse;
using roster::RosterSolution;

constexpr double kNoBudgetWarmUp = 12.0;

bool has_solution(const CpSolverResponse& response) {
  return response.status() == cp_sat::OPTIMAL || response.status() == cp_sat::FEASIBLE;
}

// A model of the run with its objective, hints and avoidance lists.
struct PreparedModel {
  TimetableModel model;
  std::vector<std::vector<Literal>> avoidance_lists;
};

std::expected<PreparedModel, OptimizerRunError> prepare(const OptimizerInput& input,
                                                        bool with_preferences,
                                                        const std::vector<InputPin>& pins,
                                                        const RosterSolution* hints) {
  auto model = build_model(input, with_preferences, pins);
  if (!model) return std::unexpected(model.error());
  if (hints) seed_hints_from_roster(model->builder, model->vars, *hints);
  std::vector<std::vector<Literal>> lists = avoidance_literal_lists(input, model->vars);
  return PreparedModel{std::move(*model), std::move(lists)};
}

std::vector<InputPin> elective_pins(const RosterSolution& roster) {
  std::vector<InputPin> pins;
  for (const roster::RosteredElectiveSession& session : roster.elective_sessions) {
    const roster::RosteringSlot& slot = session.slot;
    InputPin pin{
        InputPin::ElectiveBlockSlot{InputSlot{slot.start, slot.end, slot.on_call_teachers_required,
                                              slot.kind, slot.turn_id, slot.day_of_week},
                                    session.block_id}};
    if (std::ranges::find(pins, pin) == pins.end()) pins.push_back(std::move(pin));
  }
  return pins;
}

}  // namespace

std::optional<std::vector<Literal>> avoidance_literals(const TimetableVars& vars,
                                                       const InputSlotAvoidance& avoidance) {
  const auto entry = vars.teacher_slot_literals.find({avoidance.slot, avoidance.teacher_id});
  if (entry == vars.teacher_slot_literals.end()) return std::nullopt;
  return entry->second;
}

std::vector<std::vector<Literal>> avoidance_literal_lists(const OptimizerInput& input,
                                                          const TimetableVars& vars) {
  std::vector<std::vector<Literal>> lists;
  for (const InputSlotAvoidance& avoidance : input.teacher_slot_avoidances) {
    if (avoidance.level == domain::TeacherSlotAvoidanceLevel::Blocked) continue;
    if (auto literals = avoidance_literals(vars, avoidance)) lists.push_back(std::move(*literals));
  }
  return lists;
}

std::int32_t total_sessions(const OptimizerInput& input) {
  std::int64_t total = 0;
  for (const InputClassGroup& group : input.class_groups) {
    for (const auto& requirement : group.weekly_subject_requirements) {
      total = saturating_add(total, std::max(requirement.weekly_slots_required, 0));
    }
  }
  for (const InputElectiveBlock& block : input.elective_blocks) {
    total = saturating_add(total, std::max(block.weekly_slots, 0));
  }
  return saturate_to_i32(total);
}

std::int64_t rounded_penalty(double objective_value) {
  if (std::isnan(objective_value)) return 0;
  const double rounded = std::round(objective_value);
  // 2^63 is exactly representable; every double below it converts.
  if (rounded >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (rounded < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(rounded);
}

std::expected<RosterSolution, OptimizerRunError> optimize_roster(
    RunEngine& engine, const OptimizerInput& input, std::optional<double> time_limit,
    CancelToken& token, const RosterSolution* previous, const ProgressSink& progress_sink,
    const ActivitySink& activity_sink) {
  const std::int32_t sessions = total_sessions(input);
  const ObjectiveRange range = objective_range(input);
  const auto remaining = [&] { return *time_limit - engine.elapsed(); };

  auto main = prepare(input, false, {}, previous);
  if (!main) return std::unexpected(main.error());
  main->model.builder.minimize(main->model.penalty_objective);

  RunProgressState state;
  state.progress_sink = progress_sink;
  state.activity_sink = activity_sink;
  state.ideal_objective = range.ideal_objective;
  state.worst_objective = range.worst_objective;

  const double warm_up_limit =
      time_limit ? std::min(std::max(0.15 * *time_limit, 2.0), 12.0) : kNoBudgetWarmUp;
  if (!token.is_cancelled()) {
    const DaySlotList days = day_slot_lists(class_slots_by_day(input));
    if (!days.empty()) {
      auto bound = engine.solve_warm_up(warm_up_bound_model(input, days), warm_up_limit, token);
      if (!bound) return std::unexpected(bound.error());
      if (has_solution(*bound)) {
        apply_proof_test(state, bound->best_objective_bound(), main->model.max_rule_penalty,
                         engine.elapsed());
      }
    }
  }

  // Progress times count from the run's start, so they never go backwards across solves.
  state.time_offset = engine.elapsed();
  auto main_response = engine.solve_elastic(
      {main->model, input, main->avoidance_lists, sessions,
       time_limit ? std::optional(std::max(0.6 * *time_limit, 5.0)) : std::nullopt, token, state,
       main->model.max_rule_penalty});
  if (!main_response) return std::unexpected(main_response.error());
  if (!has_solution(*main_response)) {
    RosterSolution empty;
    empty.metadata.status = main_response->status() == cp_sat::INFEASIBLE
                                ? roster::RosterStatus::Infeasible
                                : roster::RosterStatus::Unknown;
    empty.metadata.elapsed_secs = engine.elapsed();
    empty.metadata.ideal_objective = range.ideal_objective;
    empty.metadata.worst_objective = range.worst_objective;
    return empty;
  }

  RosterSolution roster = read_roster_solution(*main_response, main->model.vars,
                                               range.ideal_objective, range.worst_objective);
  std::vector<roster::RosterRepair> repairs =
      repairs_from_relaxations(input, main->model.relaxations, *main_response);
  std::int64_t penalty = rounded_penalty(main_response->objective_value());
  std::vector<InputPin> kept_pins;
  // The counters of the kept roster, sent last whichever solve found it.
  ElasticSnapshot kept_snapshot = elastic_snapshot(main->model.relaxations, main->avoidance_lists,
                                                   sessions, solution_values(*main_response), 0.0);

  if (penalty >= 1 && !roster.elective_sessions.empty() && !token.is_cancelled() &&
      (!time_limit || remaining() > 10.0)) {
    std::vector<InputPin> pins = elective_pins(roster);
    auto pinned = prepare(input, false, pins, &roster);
    if (!pinned) return std::unexpected(pinned.error());
    pinned->model.builder.minimize(pinned->model.penalty_objective);
    state.time_offset = engine.elapsed();
    state.last_snapshot_time = -std::numeric_limits<double>::infinity();
    auto response = engine.solve_elastic(
        {pinned->model, input, pinned->avoidance_lists, sessions,
         time_limit ? std::optional(std::max(0.5 * remaining(), 5.0)) : std::nullopt, token, state,
         std::nullopt});
    if (!response) return std::unexpected(response.error());
    if (has_solution(*response) && rounded_penalty(response->objective_value()) < penalty) {
      roster = read_roster_solution(*response, pinned->model.vars, range.ideal_objective,
                                    range.worst_objective);
      repairs = repairs_from_relaxations(input, pinned->model.relaxations, *response);
      penalty = rounded_penalty(response->objective_value());
      kept_pins = std::move(pins);
      kept_snapshot = elastic_snapshot(pinned->model.relaxations, pinned->avoidance_lists, sessions,
                                       solution_values(*response), 0.0);
    }
  }

  bool preference_found = false;
  const double preference_time = time_limit ? remaining() : 0.0;
  if ((!time_limit || preference_time > 5.0) && !token.is_cancelled()) {
    auto preferred = prepare(input, true, kept_pins, &roster);
    if (!preferred) return std::unexpected(preferred.error());
    TimetableModel& model = preferred->model;
    cp_sat::LinearExpr no_worse = model.penalty_objective;
    model.builder.add_linear_constraint(std::move(no_worse), cp_sat::ModelBuilder::kNoLowerBound,
                                        penalty);
    cp_sat::LinearExpr objective = model.penalty_objective;
    objective.add_expr(model.preference_objective);
    model.builder.minimize(std::move(objective));
    state.time_offset = engine.elapsed();
    state.last_snapshot_time = -std::numeric_limits<double>::infinity();
    auto response = engine.solve_elastic(
        {model, input, preferred->avoidance_lists, sessions,
         time_limit ? std::optional(preference_time) : std::nullopt, token, state, std::nullopt});
    if (!response) return std::unexpected(response.error());
    if (has_solution(*response)) {
      roster =
          read_roster_solution(*response, model.vars, range.ideal_objective, range.worst_objective);
      repairs = repairs_from_relaxations(input, model.relaxations, *response);
      preference_found = true;
      if (activity_sink) {
        activity_sink(elastic_snapshot(model.relaxations, preferred->avoidance_lists, sessions,
                                       solution_values(*response), engine.elapsed()));
      }
    }
  }
  if (!preference_found && activity_sink) {
    kept_snapshot.elapsed_secs = engine.elapsed();
    activity_sink(kept_snapshot);
  }

  const double end = engine.elapsed();
  if (repairs.empty()) {
    if (activity_sink) activity_sink(RosterFound{1, end});
    return roster;
  }
  if (activity_sink) {
    for (std::size_t i = 0; i < repairs.size() && i < kRepairEventLimit; ++i) {
      activity_sink(RepairSuggested{repairs[i], end});
    }
  }
  roster.repairs = std::move(repairs);
  roster.metadata.status = roster::RosterStatus::Incomplete;
  return roster;
}

}  // namespace tessaryn::optimizer
