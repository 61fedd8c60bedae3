// Neighbourhoods for the large-neighbourhood rounds: a set of variables grown breadth-first
// through the constraints they share, mostly from a variable of the objective that the
// incumbent pays for (the dearest most often), sometimes from a random one. A variable's
// constraints are crossed narrowest first, and the widest are never crossed: a neighbourhood is
// then mostly one ball around its seed (a timetable's slots and days around what it pays for),
// where one wide rule freed a little of everything; a new seed starts only where the ball runs
// out of constraints narrow enough to cross. The ball grows first from what a constraint with a
// paid variable freed (a teacher's day with a gap before one without). Across a wide constraint
// it only jumps: from a variable away from its least, one term of the row drawn at random is
// freed when at its least (a lesson's placement on another day, whose slots then open a second
// part of the ball, so that the lesson can trade places with what stands there).

#include <algorithm>

#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/linear_rows.hpp"
#include "cp_sat/src/engine/neighbourhood.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

// The variables a neighbourhood still grows from, in the order they were freed; those freed
// through a constraint with a paid variable first, so that the ball reaches more of what the
// incumbent pays for before its size runs out.
class GrowthQueue {
 public:
  void push(std::int32_t var, bool near_paid) { (near_paid ? near_paid_ : rest_).push_back(var); }
  bool empty() const { return near_paid_head_ == near_paid_.size() && rest_head_ == rest_.size(); }
  std::int32_t pop() {
    return near_paid_head_ < near_paid_.size() ? near_paid_[near_paid_head_++]
                                               : rest_[rest_head_++];
  }

 private:
  std::vector<std::int32_t> near_paid_;
  std::size_t near_paid_head_ = 0;
  std::vector<std::int32_t> rest_;
  std::size_t rest_head_ = 0;
};

}  // namespace

std::int32_t widest_crossed_constraint(const LinearRows& rows) {
  std::vector<std::int32_t> widths;
  widths.reserve(static_cast<std::size_t>(rows.constraint_rows()));
  std::int64_t terms = 0;
  for (std::int32_t row = 0; row < rows.constraint_rows(); ++row) {
    widths.push_back(rows.end(row) - rows.begin(row));
    terms += widths.back();
  }
  std::ranges::sort(widths);
  std::int64_t counted = 0;
  for (const std::int32_t width : widths) {
    counted += width;
    if (2 * counted >= terms) return 2 * width;
  }
  return 0;
}

NeighbourhoodPicker::NeighbourhoodPicker(const CpModelProto& model, const LinearRows& rows)
    : variable_count_(model.variables_size()),
      widest_crossed_(widest_crossed_constraint(rows)),
      domains_(model_domains(model)),
      rows_(rows),
      columns_(rows.columns()) {
  if (model.has_objective()) {
    for (int i = 0; i < model.objective().vars_size(); ++i) {
      objective_terms_.push_back({model.objective().vars(i), model.objective().coeffs(i)});
    }
  }
}

std::vector<bool> NeighbourhoodPicker::pick(std::span<const std::int64_t> values, std::int32_t size,
                                            std::mt19937_64& random) const {
  std::vector<bool> free(static_cast<std::size_t>(variable_count_), false);
  if (variable_count_ == 0) return free;
  // Objective variables away from their cheapest value: the rules the incumbent breaks. A seed
  // among them is drawn by the square of what it costs, so the dearest are freed most often.
  std::vector<std::int32_t> paid;
  std::vector<double> squared_costs;
  for (const auto& [var, coeff] : objective_terms_) {
    const auto index = static_cast<std::size_t>(var);
    const std::int64_t cheapest = coeff > 0 ? domains_[index].first : domains_[index].second;
    if (coeff == 0 || values[index] == cheapest) continue;
    paid.push_back(var);
    // In doubles: a value's distance from the end of a wide domain may not fit in 64 bits.
    const double cost = static_cast<double>(coeff) *
                        (static_cast<double>(values[index]) - static_cast<double>(cheapest));
    squared_costs.push_back(cost * cost);
  }
  std::discrete_distribution<std::size_t> dearest_first(squared_costs.begin(), squared_costs.end());
  std::vector<bool> holds_paid(static_cast<std::size_t>(rows_.rows()), false);
  for (const std::int32_t var : paid) {
    for (const RowColumns::Entry& entry : columns_.of(var)) {
      holds_paid[static_cast<std::size_t>(entry.row)] = true;
    }
  }
  GrowthQueue queue;
  std::int32_t freed = 0;
  auto free_variable = [&](std::int32_t var, bool near_paid) {
    if (free[static_cast<std::size_t>(var)]) return;
    free[static_cast<std::size_t>(var)] = true;
    queue.push(var, near_paid);
    ++freed;
  };
  const auto at_least = [&](std::int32_t var) {
    return values[static_cast<std::size_t>(var)] == domains_[static_cast<std::size_t>(var)].first;
  };
  // Narrow constraints crossed and wide ones jumped across, each at most once.
  std::vector<bool> crossed(static_cast<std::size_t>(rows_.rows()), false);
  const auto jump_across = [&](std::int32_t constraint) {
    const auto term =
        rows_.begin(constraint) +
        static_cast<std::int32_t>(random() % static_cast<std::uint64_t>(width(constraint)));
    const std::int32_t other = rows_.var(term);
    if (at_least(other)) free_variable(other, false);
  };
  while (freed < size) {
    if (queue.empty()) {
      // A new seed: a paid variable three times in four when there are any, else any variable.
      const bool from_paid = !paid.empty() && (random() & 3) != 0;
      std::int32_t seed = from_paid ? paid[dearest_first(random)]
                                    : static_cast<std::int32_t>(random() % variable_count_);
      for (std::int32_t tries = 0; free[static_cast<std::size_t>(seed)] && tries < 8; ++tries) {
        seed = static_cast<std::int32_t>(random() % variable_count_);
      }
      if (free[static_cast<std::size_t>(seed)]) break;
      free_variable(seed, false);
    }
    const std::int32_t var = queue.pop();
    // The variable's constraints, narrowest first, in a random order among equals.
    std::vector<std::int32_t> around;
    for (const RowColumns::Entry& entry : columns_.of(var)) {
      if (entry.row < rows_.constraint_rows()) around.push_back(entry.row);
    }
    std::shuffle(around.begin(), around.end(), random);
    std::stable_sort(around.begin(), around.end(),
                     [&](std::int32_t a, std::int32_t b) { return width(a) < width(b); });
    const bool above_least = !at_least(var);
    for (std::int32_t constraint : around) {
      if (freed >= size) break;
      const auto index = static_cast<std::size_t>(constraint);
      if (crossed[index]) continue;
      if (width(constraint) > widest_crossed_) {
        if (!above_least) continue;
        crossed[index] = true;
        jump_across(constraint);
        continue;
      }
      crossed[index] = true;
      for (std::int32_t term = rows_.begin(constraint); term < rows_.end(constraint); ++term) {
        free_variable(rows_.var(term), holds_paid[index]);
      }
    }
  }
  return free;
}

std::int32_t NeighbourhoodPicker::width(std::int32_t constraint) const {
  return rows_.end(constraint) - rows_.begin(constraint);
}

}  // namespace tessaryn::cp_sat::engine
