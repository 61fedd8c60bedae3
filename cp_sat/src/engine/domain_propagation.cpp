// Bound propagation before the translation: every linear constraint and at-most-one list
// bounds each of its variables by what its other terms can reach, until nothing changes or the
// work cap is spent. A variable left with one value needs no atoms, and the rules it decided
// disappear from the program, so clasp has less to read and to simplify.

#include <algorithm>

#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/linear_rows.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

// Term visits per term of the model; propagation that runs longer (long chains shrinking a
// domain one value at a time) stops there, keeping what it found.
constexpr std::int64_t kVisitsPerTerm = 20;
// Rows between two looks at the stop request.
constexpr std::int64_t kRowsBetweenStopChecks = 4096;

class Propagation {
 public:
  // Over the constraint rows; the rows' columns are for requeueing the rows of a narrowed
  // variable.
  Propagation(const LinearRows& rows, Domains domains)
      : rows_(rows),
        domains_(std::move(domains)),
        columns_(rows.columns()),
        constraint_rows_(rows.constraint_rows()),
        queued_(static_cast<std::size_t>(constraint_rows_), false),
        visits_left_(kVisitsPerTerm * std::max<std::int64_t>(rows.begin(constraint_rows_), 1)) {}

  // Narrows over every row; false when a row cannot hold.
  bool run(const std::atomic<bool>* stop) {
    for (std::int32_t row = constraint_rows_ - 1; row >= 0; --row) enqueue(row);
    return drain(stop);
  }

  // Narrows over the rows of the free variables only; false when a row cannot hold.
  bool run_around(const std::vector<bool>& free, const std::atomic<bool>* stop) {
    for (std::size_t var = free.size(); var-- > 0;) {
      if (free[var]) requeue_rows_of(static_cast<std::int32_t>(var));
    }
    return drain(stop);
  }

  // Fixes the variable to a value of its domain and narrows over the rows it reaches; false
  // when a row cannot hold.
  bool fix(std::int32_t var, std::int64_t value, const std::atomic<bool>* stop) {
    domains_[static_cast<std::size_t>(var)] = {value, value};
    requeue_rows_of(var);
    return drain(stop);
  }

  // The work cap is spent: what the rows imply is no longer all known.
  bool exhausted() const { return visits_left_ <= 0; }
  const Domains& domains() const { return domains_; }
  Domains take_domains() { return std::move(domains_); }

 private:
  void enqueue(std::int32_t row) {
    if (queued_[static_cast<std::size_t>(row)]) return;
    queued_[static_cast<std::size_t>(row)] = true;
    queue_.push_back(row);
  }
  void requeue_rows_of(std::int32_t var) {
    for (const RowColumns::Entry& entry : columns_.of(var)) {
      if (entry.row < constraint_rows_) enqueue(entry.row);
    }
  }

  bool drain(const std::atomic<bool>* stop) {
    for (std::int64_t visit = 1; !queue_.empty() && visits_left_ > 0; ++visit) {
      if (stop != nullptr && visit % kRowsBetweenStopChecks == 0 && stop->load()) break;
      const std::int32_t row = queue_.back();
      queue_.pop_back();
      queued_[static_cast<std::size_t>(row)] = false;
      visits_left_ -= rows_.end(row) - rows_.begin(row);
      if (!narrow(row)) return false;
    }
    return true;
  }

  Int128 term_min(std::int32_t term) const {
    const auto& [lo, hi] = domains_[static_cast<std::size_t>(rows_.var(term))];
    const Int128 coeff = rows_.coeff(term);
    return coeff > 0 ? coeff * lo : coeff * hi;
  }
  Int128 term_max(std::int32_t term) const {
    const auto& [lo, hi] = domains_[static_cast<std::size_t>(rows_.var(term))];
    const Int128 coeff = rows_.coeff(term);
    return coeff > 0 ? coeff * hi : coeff * lo;
  }

  bool narrow(std::int32_t row) {
    Int128 min_activity = 0;
    Int128 max_activity = 0;
    for (std::int32_t term = rows_.begin(row); term < rows_.end(row); ++term) {
      min_activity += term_min(term);
      max_activity += term_max(term);
    }
    if (min_activity > rows_.hi(row) || max_activity < rows_.lo(row)) return false;
    // Bounds of later terms come from activities taken before earlier terms narrowed: weaker,
    // still sound.
    for (std::int32_t term = rows_.begin(row); term < rows_.end(row); ++term) {
      auto& [lo, hi] = domains_[static_cast<std::size_t>(rows_.var(term))];
      // A fixed variable keeps its value: the activities above allow it.
      if (lo == hi) continue;
      const Int128 coeff = rows_.coeff(term);
      // lo - (max_activity - term_max) <= coeff * x <= hi - (min_activity - term_min)
      const Int128 upper_product = rows_.hi(row) - (min_activity - term_min(term));
      const Int128 lower_product = rows_.lo(row) - (max_activity - term_max(term));
      Int128 new_lo = lo;
      Int128 new_hi = hi;
      if (coeff > 0) {
        new_hi = std::min(new_hi, floor_div(upper_product, coeff));
        new_lo = std::max(new_lo, ceil_div(lower_product, coeff));
      } else {
        new_lo = std::max(new_lo, ceil_div(upper_product, coeff));
        new_hi = std::min(new_hi, floor_div(lower_product, coeff));
      }
      if (new_lo > new_hi) return false;
      if (new_lo != lo || new_hi != hi) {
        lo = static_cast<std::int64_t>(new_lo);
        hi = static_cast<std::int64_t>(new_hi);
        requeue_rows_of(rows_.var(term));
      }
    }
    return true;
  }

  const LinearRows& rows_;
  Domains domains_;
  const RowColumns& columns_;
  const std::int32_t constraint_rows_;
  std::vector<bool> queued_;
  std::vector<std::int32_t> queue_;
  std::int64_t visits_left_;
};

}  // namespace

Domains model_domains(const CpModelProto& model) {
  Domains domains;
  domains.reserve(static_cast<std::size_t>(model.variables_size()));
  for (const IntegerVariableProto& variable : model.variables()) {
    domains.emplace_back(variable.domain(0), variable.domain(1));
  }
  return domains;
}

Domains propagate_domains(const CpModelProto& model, const std::atomic<bool>* stop) {
  return propagate_domains(LinearRows(model, stop), model_domains(model), stop);
}

Domains propagate_domains(const LinearRows& rows, Domains domains, const std::atomic<bool>* stop) {
  if (rows.too_wide()) return domains;
  Propagation propagation(rows, domains);
  if (propagation.run(stop)) return propagation.take_domains();
  // A contradiction: the domains given, so that clasp proves the model infeasible.
  return domains;
}

Domains propagate_neighbourhood(const LinearRows& rows, Domains domains,
                                const std::vector<bool>& free, const std::atomic<bool>* stop) {
  if (rows.too_wide()) return domains;
  Propagation propagation(rows, domains);
  if (propagation.run_around(free, stop)) return propagation.take_domains();
  return domains;
}

std::optional<std::vector<std::int64_t>> dive(const LinearRows& rows, Domains domains,
                                              const std::vector<bool>& upper_preferred,
                                              const std::atomic<bool>* stop) {
  if (rows.too_wide()) return std::nullopt;
  Propagation propagation(rows, std::move(domains));
  if (!propagation.run(stop)) return std::nullopt;
  for (std::size_t var = 0; var < upper_preferred.size(); ++var) {
    if (propagation.exhausted() || (stop != nullptr && stop->load())) return std::nullopt;
    const auto [lo, hi] = propagation.domains()[var];
    if (lo == hi) continue;
    if (!propagation.fix(static_cast<std::int32_t>(var), upper_preferred[var] ? hi : lo, stop)) {
      return std::nullopt;
    }
  }
  if (propagation.exhausted()) return std::nullopt;
  std::vector<std::int64_t> values;
  values.reserve(upper_preferred.size());
  for (const auto& [lo, hi] : propagation.domains()) values.push_back(lo);
  return values;
}

}  // namespace tessaryn::cp_sat::engine
