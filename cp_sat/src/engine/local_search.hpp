#pragma once

// The violation-driven local search and the rows it reads.

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/least_measures.hpp"
#include "cp_sat/src/engine/linear_rows.hpp"

namespace tessaryn::cp_sat::engine {

// Receives each solution the local search finds (values of every variable, the objective's
// sum(coeffs * values)), every one better than the one before.
using SolutionSink = std::function<void(std::span<const std::int64_t>, Int128)>;

// The rows of a model as the local search reads them, built once and shared by every search on
// the model: the model's rows with the objective as the last row (as a bound on itself), their
// bounds in 64 bits, and the domains.
struct LocalSearchRows {
  // Not usable when a halt request came during the build, the rows have no objective row where
  // the model has an objective, or the model's sums are too large. `least` (over the same rows;
  // null for none) takes every solution to its own cost before it is reported.
  static std::shared_ptr<const LocalSearchRows> build(const CpModelProto& model,
                                                      std::shared_ptr<const LinearRows> rows,
                                                      std::shared_ptr<const LeastMeasures> least,
                                                      const Domains& domains,
                                                      const std::atomic<bool>* halt);
  bool usable = false;
  std::shared_ptr<const LinearRows> rows;      // never null
  std::shared_ptr<const LeastMeasures> least;  // may be null
  std::vector<std::int64_t> lo;                // of each variable
  std::vector<std::int64_t> hi;
  std::vector<std::int64_t> row_lo;
  std::vector<std::int64_t> row_hi;
  std::int32_t objective_row = -1;  // the last row, when there is an objective
  std::int64_t objective_hi = 0;    // the objective row's own upper bound
  double objective_scale = 1;       // the objective's violation in its smallest coefficients
  Int128 objective_floor = 0;
  // The measures: variables the objective does not want higher whose every row other than the
  // objective's bounds them from one side only, so that the least value their rows allow is
  // the one to hold.
  std::vector<bool> measure;
  // The measures among each row's terms (none for the objective's): from
  // row_measures[row_measure_start[row]] to row_measures[row_measure_start[row + 1]].
  std::vector<std::int32_t> row_measure_start;
  std::vector<std::int32_t> row_measures;
};

// A local search for early solutions over the rows of a model (within `domains`, which may be
// narrowed); what it reports satisfies every row by its own count, so callers check it against
// the model before they use it. Deterministic for one seed.
class LocalSearch {
 public:
  // A halt request ends the setup early; the search then finds nothing.
  LocalSearch(const CpModelProto& model, const Domains& domains, std::uint64_t seed,
              const std::atomic<bool>* halt = nullptr);
  // Over rows already built for the model.
  LocalSearch(const CpModelProto& model, std::shared_ptr<const LocalSearchRows> rows,
              std::uint64_t seed);
  // Makes up to `moves` moves; false once it can do no more (a solution whose objective no
  // assignment can undercut was found, a row cannot hold, or the model's sums are too large).
  bool run(std::int64_t moves, const SolutionSink& on_solution);
  // The least objective any assignment within the domains can have.
  Int128 objective_floor() const { return objective_floor_; }
  // The fewest rows broken at once since the start or the last restart: before the first
  // solution, how close the search came.
  std::size_t fewest_broken_rows() const { return fewest_broken_rows_; }
  // Starts again from a solution with objective `objective` (within the domains), all weights
  // back to one, looking for a better one.
  void restart_from(std::span<const std::int64_t> values, Int128 objective);

 private:
  using ColumnEntry = RowColumns::Entry;
  class Movable;

  void initialise_values();
  void compute_activities();
  double violation(std::int32_t row, std::int64_t activity) const;
  bool broken(std::int32_t row) const;
  void update_violated(std::int32_t row);
  // How much the weighted violation drops when the variable takes the value.
  double gain(std::int32_t var, std::int64_t value) const;
  struct Jump {
    std::int64_t value;
    double gain;
  };
  // The best value above (or below) the variable's value, with its gain; none at the end of
  // its domain.
  std::optional<Jump> jump(std::int32_t var, bool upwards) const;
  void move(std::int32_t var, std::int64_t value);
  // One move on a broken row; false when none of its variables can move.
  bool step();
  // Where no single move on a broken row lowers the weighted violation (before the first
  // solution): a compound move from
  // each of the row's best moves in turn (those of the last step()) until one is kept.
  bool compound_move_from_best_starts();
  // The move given, then each a move that repairs a row the one before broke further, kept
  // once together they lower the weighted violation; false (every move undone) when no part
  // of the chain does.
  bool compound_move(std::int32_t var, std::int64_t value, double gain);
  void rest(std::int32_t var);
  // The least value of a measure that its rows allow, the others held.
  std::int64_t least_value(std::int32_t var) const;
  // Within a compound move (on settling_): takes the measures of the rows `moved` is in to
  // their least values, and theirs in turn, on the trail; the drop of the weighted violation.
  double settle_around(std::int32_t moved);
  // With the objective's row broken: compound moves, settling the measures, from the moves that
  // would lower what the rows of one paid measure (or of the measures it is built on) demand
  // of it; whether one was kept.
  bool dig();

  const CpModelProto& model_;
  std::mt19937_64 random_;
  std::shared_ptr<const LocalSearchRows> rows_;
  bool usable_ = false;
  bool finished_ = false;
  const std::vector<std::int64_t>& lo_;
  const std::vector<std::int64_t>& hi_;
  std::vector<std::int64_t> value_;
  const std::vector<std::int32_t>& row_start_;
  const std::vector<RowTerm>& row_terms_;
  const std::vector<std::int32_t>& column_start_;
  const std::vector<ColumnEntry>& column_;
  // What a move reads of a row, side by side: one cache line serves a row's gain.
  struct RowState {
    std::int64_t activity;
    std::int64_t lo;
    std::int64_t hi;  // the objective's tightens after each solution
    double weight;

    // How far `at` lies outside lo..hi.
    std::int64_t excess(std::int64_t at) const {
      return at > hi ? at - hi : (at < lo ? lo - at : 0);
    }
  };
  std::vector<RowState> row_;
  std::vector<std::int32_t> violated_;           // rows broken now, in any order
  std::vector<std::int32_t> violated_position_;  // index in violated_, -1 when the row holds
  std::vector<std::int64_t> rest_until_;         // a variable moved rests until this move
  std::int64_t moves_ = 0;
  std::int64_t moves_at_solution_ = 0;  // at the last solution or start from one
  std::size_t fewest_broken_rows_ = std::numeric_limits<std::size_t>::max();
  std::int32_t objective_row_;
  std::int64_t objective_hi_;
  double objective_scale_;
  Int128 objective_floor_;
  std::optional<Int128> best_objective_;
  mutable std::vector<std::int64_t> candidates_;
  struct Start {
    std::int32_t var;
    std::int64_t value;
    double gain;
  };
  std::vector<Start> starts_;  // the moves the last step weighed
  struct DigStart {
    std::int32_t var;
    bool upwards;
  };
  std::vector<DigStart> dig_starts_;  // the moves dig() may start from
  struct ChainLink {
    std::int32_t var;
    std::int64_t value_before;
  };
  std::vector<ChainLink> chain_;  // the compound move being tried
  std::vector<ChainLink> trail_;  // every move of it, the measures' included, to undo
  bool settling_ = false;         // the compound move being tried settles the measures
  const std::vector<bool>& measure_;
  const std::vector<std::int32_t>& row_measure_start_;
  const std::vector<std::int32_t>& row_measures_;
  std::vector<std::int32_t> settle_queue_;  // of settle_around
  std::vector<bool> settle_queued_;
};

}  // namespace tessaryn::cp_sat::engine
