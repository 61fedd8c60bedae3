// A violation-driven local search: every constraint (and the objective, as a bound on itself)
// is a row lo <= sum(coeff * var) <= hi. Each move picks a broken row at random and sets one of
// its variables to the value that lowers the weighted violation of the variable's rows the
// most. Where no single move lowers it (in a full week a lesson leaves its slot only by
// breaking its count, enters another only by a clash), a short chain of moves, each repairing
// a row the one before broke, is kept when together they lower it (after a solution, once
// single moves have stalled); otherwise a row that no move improves weighs more from then on.
// A variable just moved rests a few moves. Before the first solution the objective pulls the
// moves gently; after it, the objective row demands a better solution, and whenever no row is
// broken the assignment is a solution better than the last one. The objective prices measures
// (a day's gaps, its busiest load), each held up by rows over the placements: once single moves
// stall after a solution, compound moves start from a placement that would lower what a paid
// measure's rows demand, and take the measures around each of their moves to their least
// values as they go, so that the chain sees what the objective gains.

#include <algorithm>
#include <cmath>
#include <limits>

#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/linear_rows.hpp"
#include "cp_sat/src/engine/local_search.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

// Activities and their changes stay far inside the 64-bit range below this.
constexpr Int128 kMaxActivity = Int128{1} << 60;
constexpr std::int32_t kRowsBetweenHaltChecks = 4096;
constexpr std::int32_t kSampledTerms = 64;
constexpr int kShortestRest = 3;
constexpr int kRestSpread = 8;
// Until the first solution a moved variable rests at most one move: with the longer rest the
// tightest real schools took several times more moves to their first solution, and some found
// none (docs/solver.md has the measurements).
constexpr int kShortestRestBeforeSolution = 0;
constexpr int kRestSpreadBeforeSolution = 2;
// The most moves of one compound move, the most first moves one step tries compound moves
// from, and the least drop of the weighted violation that keeps one (sums of doubles are not
// exact). On the full-week schools chains of up to 2 or 3 moves found no first roster in 10 s,
// 4 to 8 found one in 0.3-1.5 s of a thread, and starting from the 3 best first moves took a
// third of the time of starting from the best alone (from the 8 best, no less).
constexpr std::size_t kLongestChain = 6;
constexpr std::size_t kCompoundStarts = 3;
constexpr double kLeastGain = 1e-9;
// After a solution, compound moves wait until single moves have gone this long without a
// better one: from then on single moves barely lower the objective (the generated 150 class
// groups stood still near 1.12 M for most of a minute; with compound moves they reach 0.68 M),
// while a descent that single moves make within milliseconds (a warm-up model of wths, whose
// optimum they reach) goes on without them.
constexpr std::int64_t kMovesBeforeCompoundAfterSolution = 20000;
// The most measures one move of a compound move takes to their least values, chained through
// their rows (a day's gaps and its first and last busy periods: a few dozen).
constexpr std::size_t kMostSettledMeasures = 512;
// Tries to find a paid measure among the objective's terms.
constexpr int kPaidMeasureDraws = 16;

Int128 magnitude_of(Int128 value) { return value < 0 ? -value : value; }

// Whether a row's bound, as the rows hold it in 64 bits, is one at all.
bool bounded_below(std::int64_t lo) { return lo > -kMaxActivity - 1; }
bool bounded_above(std::int64_t hi) { return hi < kMaxActivity + 1; }

std::int64_t clamp_bound(Int128 bound) {
  return static_cast<std::int64_t>(std::clamp(bound, -kMaxActivity - 1, kMaxActivity + 1));
}

// The best move seen so far, ties broken uniformly at random.
struct Choice {
  std::int32_t var = -1;
  std::int64_t value = 0;
  double gain = -std::numeric_limits<double>::infinity();
  int ties = 0;

  void offer(std::int32_t offered_var, std::int64_t offered_value, double offered_gain,
             std::mt19937_64& random) {
    if (offered_gain > gain) {
      *this = {offered_var, offered_value, offered_gain, 1};
    } else if (offered_gain == gain && std::uniform_int_distribution<int>(0, ties++)(random) == 0) {
      var = offered_var;
      value = offered_value;
    }
  }
};

}  // namespace

// The search's own assignment as the measures' lowering moves it.
class LocalSearch::Movable final : public MovableSolution {
 public:
  explicit Movable(LocalSearch& search) : search_(search) {}
  std::int64_t value(std::int32_t var) const override {
    return search_.value_[static_cast<std::size_t>(var)];
  }
  Int128 activity(std::int32_t row) const override {
    return search_.row_[static_cast<std::size_t>(row)].activity;
  }
  void move(std::int32_t var, std::int64_t value) override { search_.move(var, value); }

 private:
  LocalSearch& search_;
};

namespace {

void find_measures(LocalSearchRows& r) {
  const LinearRows& rows = *r.rows;
  const auto one_sided = [&](std::size_t row) {
    return !bounded_below(r.row_lo[row]) || !bounded_above(r.row_hi[row]);
  };
  const std::size_t variables = r.lo.size();
  r.measure.assign(variables, false);
  for (std::size_t var = 0; var < variables; ++var) {
    if (r.lo[var] == r.hi[var]) continue;
    bool measure = true;
    for (const RowColumns::Entry& entry : rows.columns().of(static_cast<std::int32_t>(var))) {
      measure = entry.row == r.objective_row ? entry.coeff >= 0
                                             : one_sided(static_cast<std::size_t>(entry.row));
      if (!measure) break;
    }
    r.measure[var] = measure;
  }
  const auto row_count = static_cast<std::size_t>(rows.rows());
  r.row_measure_start.assign(row_count + 1, 0);
  for (std::size_t row = 0; row < row_count; ++row) {
    r.row_measure_start[row] = static_cast<std::int32_t>(r.row_measures.size());
    if (static_cast<std::int32_t>(row) == r.objective_row) continue;
    const auto index = static_cast<std::int32_t>(row);
    for (std::int32_t term = rows.begin(index); term < rows.end(index); ++term) {
      const std::int32_t var = rows.var(term);
      if (r.measure[static_cast<std::size_t>(var)]) r.row_measures.push_back(var);
    }
  }
  r.row_measure_start[row_count] = static_cast<std::int32_t>(r.row_measures.size());
}

}  // namespace

std::shared_ptr<const LocalSearchRows> LocalSearchRows::build(
    const CpModelProto& model, std::shared_ptr<const LinearRows> rows,
    std::shared_ptr<const LeastMeasures> least, const Domains& domains,
    const std::atomic<bool>* halt) {
  auto built = std::make_shared<LocalSearchRows>();
  LocalSearchRows& r = *built;
  r.rows = rows;
  r.least = std::move(least);
  if (rows->too_wide() || (model.has_objective() && !rows->objective_row())) return built;
  r.lo.reserve(domains.size());
  r.hi.reserve(domains.size());
  for (const auto& [lo, hi] : domains) {
    r.lo.push_back(lo);
    r.hi.push_back(hi);
  }
  r.row_lo.reserve(static_cast<std::size_t>(rows->rows()));
  r.row_hi.reserve(static_cast<std::size_t>(rows->rows()));
  for (std::int32_t row = 0; row < rows->rows(); ++row) {
    if (row % kRowsBetweenHaltChecks == 0 && halt != nullptr && halt->load()) return built;
    Int128 reach = 0;
    for (std::int32_t term = rows->begin(row); term < rows->end(row); ++term) {
      const auto index = static_cast<std::size_t>(rows->var(term));
      reach += magnitude_of(rows->coeff(term)) *
               std::max(magnitude_of(r.lo[index]), magnitude_of(r.hi[index]));
      if (reach > kMaxActivity) return built;
    }
    r.row_lo.push_back(clamp_bound(rows->lo(row)));
    r.row_hi.push_back(clamp_bound(rows->hi(row)));
  }
  if (const std::optional<std::int32_t> objective = rows->objective_row()) {
    r.objective_row = *objective;
    Int128 smallest = 0;
    for (std::int32_t term = rows->begin(*objective); term < rows->end(*objective); ++term) {
      const auto index = static_cast<std::size_t>(rows->var(term));
      const Int128 coeff = rows->coeff(term);
      if (smallest == 0 || magnitude_of(coeff) < smallest) smallest = magnitude_of(coeff);
      r.objective_floor += coeff > 0 ? coeff * r.lo[index] : coeff * r.hi[index];
    }
    r.objective_hi = r.row_hi.back();
    r.objective_scale = smallest > 0 ? 1.0 / static_cast<double>(smallest) : 1.0;
  }
  find_measures(r);
  r.usable = true;
  return built;
}

LocalSearch::LocalSearch(const CpModelProto& model, const Domains& domains, std::uint64_t seed,
                         const std::atomic<bool>* halt)
    : LocalSearch(model,
                  LocalSearchRows::build(
                      model, std::make_shared<const LinearRows>(model, halt, ObjectiveRow::kLast),
                      nullptr, domains, halt),
                  seed) {}

LocalSearch::LocalSearch(const CpModelProto& model, std::shared_ptr<const LocalSearchRows> rows,
                         std::uint64_t seed)
    : model_(model),
      random_(seed),
      rows_(std::move(rows)),
      lo_(rows_->lo),
      hi_(rows_->hi),
      row_start_(rows_->rows->row_starts()),
      row_terms_(rows_->rows->row_terms()),
      column_start_(rows_->rows->columns().start),
      column_(rows_->rows->columns().entries),
      objective_row_(rows_->objective_row),
      objective_hi_(rows_->objective_hi),
      objective_scale_(rows_->objective_scale),
      objective_floor_(rows_->objective_floor),
      measure_(rows_->measure),
      row_measure_start_(rows_->row_measure_start),
      row_measures_(rows_->row_measures) {
  if (!rows_->usable) return;
  const std::size_t row_count = rows_->row_lo.size();
  row_.resize(row_count);
  for (std::size_t row = 0; row < row_count; ++row) {
    row_[row] = {0, rows_->row_lo[row], rows_->row_hi[row], 1.0};
  }
  violated_position_.assign(row_count, -1);
  rest_until_.assign(lo_.size(), 0);
  initialise_values();
  settle_queued_.assign(lo_.size(), false);
  usable_ = true;
}

std::int64_t LocalSearch::least_value(std::int32_t var) const {
  const auto index = static_cast<std::size_t>(var);
  const Int128 current = value_[index];
  Int128 least = lo_[index];
  for (std::int32_t i = column_start_[index]; i < column_start_[index + 1]; ++i) {
    const ColumnEntry& entry = column_[static_cast<std::size_t>(i)];
    if (entry.row == objective_row_) continue;
    const RowState& state = row_[static_cast<std::size_t>(entry.row)];
    const Int128 coeff = entry.coeff;
    const Int128 rest = Int128{state.activity} - coeff * current;
    if (coeff > 0 && bounded_below(state.lo)) {
      least = std::max(least, ceil_div(Int128{state.lo} - rest, coeff));
    } else if (coeff < 0 && bounded_above(state.hi)) {
      least = std::max(least, ceil_div(Int128{state.hi} - rest, coeff));
    }
  }
  return static_cast<std::int64_t>(std::min<Int128>(least, hi_[index]));
}

double LocalSearch::settle_around(std::int32_t moved) {
  if (!settling_) return 0;
  double gained = 0;
  std::size_t head = 0;
  settle_queue_.clear();
  const auto enqueue_around = [&](std::int32_t var) {
    const auto index = static_cast<std::size_t>(var);
    for (std::int32_t i = column_start_[index]; i < column_start_[index + 1]; ++i) {
      const auto row = static_cast<std::size_t>(column_[static_cast<std::size_t>(i)].row);
      for (std::int32_t m = row_measure_start_[row]; m < row_measure_start_[row + 1]; ++m) {
        const std::int32_t measure = row_measures_[static_cast<std::size_t>(m)];
        if (settle_queued_[static_cast<std::size_t>(measure)]) continue;
        settle_queued_[static_cast<std::size_t>(measure)] = true;
        settle_queue_.push_back(measure);
      }
    }
  };
  enqueue_around(moved);
  while (head < settle_queue_.size()) {
    const std::int32_t var = settle_queue_[head++];
    settle_queued_[static_cast<std::size_t>(var)] = false;
    if (head > kMostSettledMeasures) continue;
    const std::int64_t target = least_value(var);
    if (target == value_[static_cast<std::size_t>(var)]) continue;
    gained += gain(var, target);
    trail_.push_back({var, value_[static_cast<std::size_t>(var)]});
    move(var, target);
    enqueue_around(var);
  }
  return gained;
}

bool LocalSearch::dig() {
  // A paid measure of the objective, drawn among its terms.
  const auto objective = static_cast<std::size_t>(objective_row_);
  const std::int32_t first = row_start_[objective];
  const std::int32_t count = row_start_[objective + 1] - first;
  if (count == 0) return false;
  std::uniform_int_distribution<std::int32_t> pick(first, first + count - 1);
  std::int32_t paid = -1;
  for (int draw = 0; draw < kPaidMeasureDraws && paid < 0; ++draw) {
    const RowTerm& term = row_terms_[static_cast<std::size_t>(pick(random_))];
    const auto index = static_cast<std::size_t>(term.var);
    if (term.coeff > 0 && measure_[index] && value_[index] > lo_[index]) paid = term.var;
  }
  if (paid < 0) return false;
  dig_starts_.clear();
  // The terms of a row that bounds `var` from below, moved the way that lowers the bound.
  const auto lowering = [&](std::int32_t var, auto&& visit) {
    const auto index = static_cast<std::size_t>(var);
    for (std::int32_t i = column_start_[index]; i < column_start_[index + 1]; ++i) {
      const ColumnEntry& entry = column_[static_cast<std::size_t>(i)];
      if (entry.row == objective_row_) continue;
      const RowState& state = row_[static_cast<std::size_t>(entry.row)];
      // The row holds `var` up through its lower bound (a positive coefficient) or its upper one
      // (a negative one); another term's move lowers that demand when it raises the activity in
      // the first case and lowers it in the second.
      const bool by_lower_bound = entry.coeff > 0 && bounded_below(state.lo);
      if (!by_lower_bound && !(entry.coeff < 0 && bounded_above(state.hi))) continue;
      const auto row = static_cast<std::size_t>(entry.row);
      for (std::int32_t t = row_start_[row]; t < row_start_[row + 1]; ++t) {
        const RowTerm& term = row_terms_[static_cast<std::size_t>(t)];
        if (term.var == var) continue;
        visit(term.var, (term.coeff > 0) == by_lower_bound);
      }
    }
  };
  // The moves that can be made; each weighed only when tried.
  const auto offer = [&](std::int32_t var, bool upwards) {
    const auto index = static_cast<std::size_t>(var);
    if (measure_[index] || (upwards ? value_[index] >= hi_[index] : value_[index] <= lo_[index])) {
      return;
    }
    dig_starts_.push_back({var, upwards});
  };
  lowering(paid, [&](std::int32_t var, bool upwards) {
    if (!measure_[static_cast<std::size_t>(var)]) return offer(var, upwards);
    if (!upwards) lowering(var, offer);
  });
  if (dig_starts_.empty()) return false;
  std::shuffle(dig_starts_.begin(), dig_starts_.end(), random_);
  const std::size_t tries = std::min<std::size_t>(dig_starts_.size(), kCompoundStarts);
  settling_ = true;
  for (std::size_t start = 0; start < tries; ++start) {
    const DigStart chosen = dig_starts_[start];
    const std::optional<Jump> best = jump(chosen.var, chosen.upwards);
    if (compound_move(chosen.var, best->value, best->gain)) {
      settling_ = false;
      return true;
    }
  }
  settling_ = false;
  return false;
}

void LocalSearch::initialise_values() {
  const std::size_t variables = lo_.size();
  value_.resize(variables);
  // The hint where there is one, else the value that costs least.
  std::vector<std::optional<std::int64_t>> hinted(variables);
  if (model_.has_solution_hint()) {
    const PartialVariableAssignment& hint = model_.solution_hint();
    for (int i = 0; i < hint.vars_size(); ++i) {
      hinted[static_cast<std::size_t>(hint.vars(i))] = hint.values(i);
    }
  }
  for (std::size_t var = 0; var < variables; ++var) {
    std::int64_t value = hinted[var].value_or(0);
    if (!hinted[var] && objective_row_ >= 0) {
      for (std::int32_t i = column_start_[var]; i < column_start_[var + 1]; ++i) {
        const ColumnEntry& entry = column_[static_cast<std::size_t>(i)];
        if (entry.row == objective_row_) value = entry.coeff > 0 ? lo_[var] : hi_[var];
      }
    }
    value_[var] = std::clamp(value, lo_[var], hi_[var]);
  }
  compute_activities();
}

void LocalSearch::compute_activities() {
  for (std::size_t row = 0; row + 1 < row_start_.size(); ++row) {
    std::int64_t activity = 0;
    for (std::int32_t i = row_start_[row]; i < row_start_[row + 1]; ++i) {
      const RowTerm& term = row_terms_[static_cast<std::size_t>(i)];
      activity += term.coeff * value_[static_cast<std::size_t>(term.var)];
    }
    row_[row].activity = activity;
    update_violated(static_cast<std::int32_t>(row));
  }
}

double LocalSearch::violation(std::int32_t row, std::int64_t activity) const {
  const auto amount = static_cast<double>(row_[static_cast<std::size_t>(row)].excess(activity));
  return row == objective_row_ ? amount * objective_scale_ : amount;
}

bool LocalSearch::broken(std::int32_t row) const {
  const RowState& state = row_[static_cast<std::size_t>(row)];
  return state.excess(state.activity) > 0;
}

void LocalSearch::update_violated(std::int32_t row) {
  const auto index = static_cast<std::size_t>(row);
  const bool is_broken = broken(row);
  std::int32_t& position = violated_position_[index];
  if (is_broken && position < 0) {
    position = static_cast<std::int32_t>(violated_.size());
    violated_.push_back(row);
  } else if (!is_broken && position >= 0) {
    const std::int32_t last = violated_.back();
    violated_[static_cast<std::size_t>(position)] = last;
    violated_position_[static_cast<std::size_t>(last)] = position;
    violated_.pop_back();
    position = -1;
  }
}

double LocalSearch::gain(std::int32_t var, std::int64_t value) const {
  const auto index = static_cast<std::size_t>(var);
  const std::int64_t change = value - value_[index];
  double total = 0;
  for (std::int32_t i = column_start_[index]; i < column_start_[index + 1]; ++i) {
    const ColumnEntry& entry = column_[static_cast<std::size_t>(i)];
    const RowState& state = row_[static_cast<std::size_t>(entry.row)];
    const std::int64_t before = state.activity;
    const std::int64_t after = before + entry.coeff * change;
    const auto lost = static_cast<double>(state.excess(before) - state.excess(after));
    if (entry.row != objective_row_) {
      total += state.weight * lost;
      continue;
    }
    total += state.weight * lost * objective_scale_;
    // Until the first solution the objective's row has no bound to break: it pulls gently.
    if (!best_objective_) total -= objective_scale_ * static_cast<double>(entry.coeff * change);
  }
  return total;
}

std::optional<LocalSearch::Jump> LocalSearch::jump(std::int32_t var, bool upwards) const {
  const auto index = static_cast<std::size_t>(var);
  const std::int64_t current = value_[index];
  if (upwards ? current >= hi_[index] : current <= lo_[index]) return std::nullopt;
  if (hi_[index] - lo_[index] == 1) {
    const std::int64_t other = upwards ? hi_[index] : lo_[index];
    return Jump{other, gain(var, other)};
  }
  // The weighted violation is convex and piecewise linear in the value: its best lies where a
  // row starts or stops holding, or at the end of the domain.
  candidates_.clear();
  candidates_.push_back(upwards ? hi_[index] : lo_[index]);
  candidates_.push_back(upwards ? current + 1 : current - 1);
  for (std::int32_t i = column_start_[index]; i < column_start_[index + 1]; ++i) {
    const ColumnEntry& entry = column_[static_cast<std::size_t>(i)];
    const auto row = static_cast<std::size_t>(entry.row);
    const Int128 rest = Int128{row_[row].activity} - Int128{entry.coeff} * current;
    for (const Int128 bound : {Int128{row_[row].lo}, Int128{row_[row].hi}}) {
      const Int128 target = bound - rest;
      for (const Int128 value : {floor_div(target, entry.coeff), ceil_div(target, entry.coeff)}) {
        if (upwards ? value > current && value <= hi_[index]
                    : value < current && value >= lo_[index]) {
          candidates_.push_back(static_cast<std::int64_t>(value));
        }
      }
    }
  }
  std::int64_t best = candidates_.front();
  double best_gain = -std::numeric_limits<double>::infinity();
  for (std::int64_t value : candidates_) {
    const double value_gain = gain(var, value);
    if (value_gain > best_gain) {
      best_gain = value_gain;
      best = value;
    }
  }
  return Jump{best, best_gain};
}

void LocalSearch::move(std::int32_t var, std::int64_t value) {
  const auto index = static_cast<std::size_t>(var);
  const std::int64_t change = value - value_[index];
  value_[index] = value;
  for (std::int32_t i = column_start_[index]; i < column_start_[index + 1]; ++i) {
    const ColumnEntry& entry = column_[static_cast<std::size_t>(i)];
    row_[static_cast<std::size_t>(entry.row)].activity += entry.coeff * change;
    update_violated(entry.row);
  }
}

bool LocalSearch::step() {
  const std::int32_t row =
      violated_[std::uniform_int_distribution<std::size_t>(0, violated_.size() - 1)(random_)];
  const auto index = static_cast<std::size_t>(row);
  // The objective's row is a sum of measures, which no single move can lower: once single
  // moves have stalled after a solution, compound moves start from the placements below one.
  if (best_objective_ && row == objective_row_ &&
      moves_ - moves_at_solution_ >= kMovesBeforeCompoundAfterSolution && dig()) {
    return true;
  }
  const bool too_high = row_[index].activity > row_[index].hi;
  Choice any_move;    // the best move of any variable of the row
  Choice fresh_move;  // the best of a variable that is not resting
  starts_.clear();
  auto consider = [&](std::int32_t i) {
    const RowTerm& term = row_terms_[static_cast<std::size_t>(i)];
    const std::optional<Jump> best = jump(term.var, (term.coeff > 0) != too_high);
    if (!best) return;
    starts_.push_back({term.var, best->value, best->gain});
    any_move.offer(term.var, best->value, best->gain, random_);
    if (rest_until_[static_cast<std::size_t>(term.var)] <= moves_) {
      fresh_move.offer(term.var, best->value, best->gain, random_);
    }
  };
  // A long row (the objective's, for one) offers a random sample of its terms; all of them
  // only when no sampled one can move.
  const std::int32_t first = row_start_[index];
  const std::int32_t count = row_start_[index + 1] - first;
  if (count > kSampledTerms) {
    std::uniform_int_distribution<std::int32_t> pick(first, first + count - 1);
    for (int sample = 0; sample < kSampledTerms; ++sample) consider(pick(random_));
  }
  if (count <= kSampledTerms || any_move.var < 0) {
    for (std::int32_t i = first; i < first + count; ++i) consider(i);
  }
  const Choice& choice = fresh_move.var >= 0 ? fresh_move : any_move;
  if (choice.var < 0) return false;  // no variable of the row can move
  // A row that no single move has repaired before may need a compound move; a row the weights
  // have not yet worked on gets its first chance without (on the schools that a single move
  // solves, compound moves at once took longer). After a solution, only once single moves have
  // stalled: at once they held the descent up on a warm-up model whose optimum single moves
  // reach in a few milliseconds, and it stopped at a worse objective.
  const bool single_moves_stalled =
      !best_objective_ || moves_ - moves_at_solution_ >= kMovesBeforeCompoundAfterSolution;
  if (choice.gain <= 0 && row_[index].weight > 1 && single_moves_stalled &&
      compound_move_from_best_starts()) {
    return true;
  }
  if (choice.gain <= 0) row_[index].weight += 1;
  move(choice.var, choice.value);
  rest(choice.var);
  return true;
}

bool LocalSearch::compound_move_from_best_starts() {
  // Ties in random order.
  std::shuffle(starts_.begin(), starts_.end(), random_);
  const auto tries = static_cast<std::ptrdiff_t>(std::min(starts_.size(), kCompoundStarts));
  std::partial_sort(starts_.begin(), starts_.begin() + tries, starts_.end(),
                    [](const Start& a, const Start& b) { return a.gain > b.gain; });
  for (std::ptrdiff_t start = 0; start < tries; ++start) {
    const Start& first = starts_[static_cast<std::size_t>(start)];
    if (compound_move(first.var, first.value, first.gain)) return true;
  }
  return false;
}

bool LocalSearch::compound_move(std::int32_t var, std::int64_t value, double gain) {
  chain_.clear();
  trail_.clear();
  chain_.push_back({var, value_[static_cast<std::size_t>(var)]});
  trail_.push_back(chain_.back());
  move(var, value);
  double total = gain + settle_around(var);
  const auto in_chain = [&](std::int32_t candidate) {
    return std::ranges::any_of(chain_,
                               [&](const ChainLink& link) { return link.var == candidate; });
  };
  while (chain_.size() < kLongestChain) {
    // The best repair of a short row that the last move broke further.
    Choice repair;
    const auto last = static_cast<std::size_t>(chain_.back().var);
    const std::int64_t change = value_[last] - chain_.back().value_before;
    for (std::int32_t i = column_start_[last]; i < column_start_[last + 1]; ++i) {
      const ColumnEntry& entry = column_[static_cast<std::size_t>(i)];
      const auto row = static_cast<std::size_t>(entry.row);
      if (violated_position_[row] < 0 || row_start_[row + 1] - row_start_[row] > kSampledTerms ||
          violation(entry.row, row_[row].activity) <=
              violation(entry.row, row_[row].activity - entry.coeff * change)) {
        continue;
      }
      const bool too_high = row_[row].activity > row_[row].hi;
      for (std::int32_t t = row_start_[row]; t < row_start_[row + 1]; ++t) {
        const RowTerm& term = row_terms_[static_cast<std::size_t>(t)];
        if (in_chain(term.var)) continue;
        const std::optional<Jump> best = jump(term.var, (term.coeff > 0) != too_high);
        if (best) repair.offer(term.var, best->value, best->gain, random_);
      }
    }
    if (repair.var < 0) break;
    chain_.push_back({repair.var, value_[static_cast<std::size_t>(repair.var)]});
    trail_.push_back(chain_.back());
    move(repair.var, repair.value);
    total += repair.gain + settle_around(repair.var);
    if (total > kLeastGain) {
      for (const ChainLink& link : chain_) rest(link.var);
      return true;
    }
  }
  for (auto link = trail_.rbegin(); link != trail_.rend(); ++link) {
    move(link->var, link->value_before);
  }
  return false;
}

void LocalSearch::rest(std::int32_t var) {
  const bool solved = best_objective_.has_value();
  rest_until_[static_cast<std::size_t>(var)] =
      moves_ + (solved ? kShortestRest : kShortestRestBeforeSolution) +
      std::uniform_int_distribution<int>(0,
                                         solved ? kRestSpread : kRestSpreadBeforeSolution)(random_);
  ++moves_;
}

void LocalSearch::restart_from(std::span<const std::int64_t> values, Int128 objective) {
  if (!usable_ || finished_) return;
  for (std::size_t var = 0; var < value_.size(); ++var) {
    value_[var] = std::clamp(values[var], lo_[var], hi_[var]);
  }
  for (RowState& state : row_) state.weight = 1.0;
  std::fill(rest_until_.begin(), rest_until_.end(), 0);
  fewest_broken_rows_ = std::numeric_limits<std::size_t>::max();
  moves_at_solution_ = moves_;
  if (objective_row_ >= 0) {
    best_objective_ = objective;
    row_[static_cast<std::size_t>(objective_row_)].hi =
        std::min<std::int64_t>(objective_hi_, static_cast<std::int64_t>(objective - 1));
  }
  compute_activities();
}

bool LocalSearch::run(std::int64_t moves, const SolutionSink& on_solution) {
  if (!usable_ || finished_) return false;
  for (std::int64_t done = 0; done < moves; ++done) {
    if (violated_.empty()) {
      // A solution at its own cost: what only measures it at its least.
      if (rows_->least != nullptr) {
        Movable solution(*this);
        rows_->least->apply(solution);
      }
      const Int128 objective =
          objective_row_ >= 0 ? row_[static_cast<std::size_t>(objective_row_)].activity : 0;
      best_objective_ = objective;
      moves_at_solution_ = moves_;
      on_solution(value_, objective);
      if (objective_row_ < 0 || objective <= objective_floor_) {
        finished_ = true;  // nothing better exists
        return false;
      }
      // From now on only a better solution leaves no row broken.
      auto& hi = row_[static_cast<std::size_t>(objective_row_)].hi;
      hi = std::min<std::int64_t>(hi, static_cast<std::int64_t>(objective - 1));
      update_violated(objective_row_);
    }
    if (!step()) {
      finished_ = true;
      return false;
    }
    fewest_broken_rows_ = std::min(fewest_broken_rows_, violated_.size());
  }
  return true;
}

}  // namespace tessaryn::cp_sat::engine
