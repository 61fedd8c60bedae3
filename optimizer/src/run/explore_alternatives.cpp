/*
 * Finds several different sets of repairs by solving the same input repeatedly. Each round builds
 * a fresh model, forbids every earlier round's set of broken rules, minimizes the penalty and
 * turns the broken relaxations into repairs. Variables belong to one model only, so rules are
 * carried from round to round as keys that ignore the variable. A failed build or solve returns
 * the error and discards the lists found so far, while cancellation keeps them.
 */
#include "optimizer/src/run/explore_alternatives.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "optimizer/src/elastic/relaxation_bookkeeping.hpp"
#include "optimizer/src/model/build_model.hpp"
#include "optimizer/src/solve/solver_parameters.hpp"

namespace tessaryn::optimizer {
namespace {

using cp_sat::LinearExpr;
using cp_sat::ModelBuilder;

// Must be at least the largest value a relaxation variable can take: add_no_good allows a broken
// rule's variable no more than this.
constexpr std::int64_t kBreakScale = 1000;

// What identifies one rule instance across models: the record without its variable.
struct RelaxationKey {
  Relaxation record;

  friend bool operator==(const RelaxationKey& a, const RelaxationKey& b) {
    // Checked first because std::get below throws if b holds another alternative.
    if (a.record.kind() != b.record.kind()) return false;
    return std::visit(
        [&](const auto& left) {
          using Record = std::decay_t<decltype(left)>;
          const Record& right = std::get<Record>(b.record);
          if constexpr (std::is_same_v<Record, BlockedSlotRelaxation>) {
            return left.teacher_id == right.teacher_id && left.slot == right.slot;
          } else if constexpr (std::is_same_v<Record, WeeklyCapRelaxation>) {
            return left.teacher_id == right.teacher_id;
          } else if constexpr (std::is_same_v<Record, DailyMinimumRelaxation>) {
            return left.teacher_id == right.teacher_id && left.day == right.day;
          } else if constexpr (std::is_same_v<Record, LessonShortfallRelaxation>) {
            // An elective block is identified by its owner alone; a requirement also needs the
            // subject.
            return left.lesson_kind == right.lesson_kind && left.owner_id == right.owner_id &&
                   (left.lesson_kind == LessonKind::ElectiveBlock ||
                    left.subject_id == right.subject_id);
          } else if constexpr (std::is_same_v<Record, OnCallRelaxation> ||
                               std::is_same_v<Record, RoomCapacityRelaxation>) {
            return left.slot == right.slot;
          } else if constexpr (std::is_same_v<Record, ActivityRelaxation>) {
            return left.activity_id == right.activity_id;
          } else if constexpr (std::is_same_v<Record, RoomDoubleBookingRelaxation>) {
            return left.room_id == right.room_id && left.slot == right.slot;
          } else {
            // A new kind of relaxation fails to compile here until it gets its own comparison.
            static_assert(std::is_same_v<Record, PinRelaxation>);
            return left.pin == right.pin;
          }
        },
        a.record);
  }
};

// Compared as multisets, so the order of hash-built relaxations plays no part.
bool same_keys(const std::vector<RelaxationKey>& a, const std::vector<RelaxationKey>& b) {
  // Each key of b can be matched only once: {x, x, y} and {x, y, y} have equal sizes, but the
  // second x finds no unused partner, so they differ.
  if (a.size() != b.size()) return false;
  std::vector<bool> used(b.size(), false);
  for (const RelaxationKey& key : a) {
    bool matched = false;
    for (std::size_t j = 0; j < b.size(); ++j) {
      if (!used[j] && b[j] == key) {
        used[j] = matched = true;
        break;
      }
    }
    if (!matched) return false;
  }
  return true;
}

// Requires at least one of the earlier broken rules to hold, which also excludes any larger set
// containing them all. With three matched rules, at most two of their indicators may be true, so
// the third rule's variable has to be zero.
void add_no_good(TimetableModel& model, const std::vector<RelaxationKey>& earlier) {
  LinearExpr all_broken;
  std::int64_t count = 0;
  for (const RelaxationKey& key : earlier) {
    const auto match = std::ranges::find_if(model.relaxations, [&](const Relaxation& relaxation) {
      return RelaxationKey{relaxation} == key;
    });
    if (match == model.relaxations.end()) continue;
    const Literal broken = model.builder.new_bool_var();
    LinearExpr forced;
    forced.add_literal(match->literal());
    forced.add_expr(LinearExpr::from_weighted_literal(broken, -kBreakScale));
    // Variable minus scale times indicator is at most 0: a variable of 2 needs the indicator true,
    // since 2 <= 0 fails and 2 <= 1000 holds. Only this direction is enforced.
    model.builder.add_linear_constraint(std::move(forced), ModelBuilder::kNoLowerBound, 0);
    all_broken.add_literal(broken);
    ++count;
  }
  // With no matched rule the bound would be -1 on an empty sum, making the model infeasible.
  if (count >= 1)
    model.builder.add_linear_constraint(std::move(all_broken), ModelBuilder::kNoLowerBound,
                                        count - 1);
}

}  // namespace

std::expected<std::vector<std::vector<roster::RosterRepair>>, OptimizerRunError>
explore_alternatives(const OptimizerInput& input, std::span<const ExplorationRoundRow> rounds,
                     double budget_seconds, CancelToken& token) {
  std::vector<std::vector<roster::RosterRepair>> result;
  std::vector<std::vector<RelaxationKey>> earlier_keys;
  for (const ExplorationRoundRow& round : rounds) {
    if (token.is_cancelled()) break;
    auto model = build_model(input, false, {});
    if (!model) return std::unexpected(model.error());
    for (const auto& keys : earlier_keys) add_no_good(*model, keys);
    model->builder.minimize(model->penalty_objective);

    cp_sat::CpSatSession session;
    // Declared after the session, so it is destroyed before the session it refers to.
    const StopRegistration registration = token.register_stop(stop_handle_for(session));
    auto answer = solver_answer(
        session.solve(model->builder.model(),
                      solver_parameters(exploration_round_seconds(round, budget_seconds))));
    if (!answer) return std::unexpected(answer.error());
    const cp_sat::CpSolverResponse& response = *answer;
    // Running out of time without a solution ends the loop normally, with the earlier lists
    // returned.
    if (response.status() != cp_sat::OPTIMAL && response.status() != cp_sat::FEASIBLE) break;
    std::vector<roster::RosterRepair> repairs =
        repairs_from_relaxations(input, model->relaxations, response);
    if (repairs.empty()) break;
    std::vector<RelaxationKey> keys;
    const SolutionValues values = solution_values(response);
    for (const Relaxation& relaxation : model->relaxations) {
      if (relaxation_is_broken(relaxation, values)) keys.push_back({relaxation});
    }
    if (std::ranges::any_of(earlier_keys,
                            [&](const auto& earlier) { return same_keys(earlier, keys); }))
      break;
    result.push_back(std::move(repairs));
    earlier_keys.push_back(std::move(keys));
  }
  return result;
}

}  // namespace tessaryn::optimizer
