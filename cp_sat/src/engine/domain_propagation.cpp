// Bound propagation before the translation: every linear constraint and at-most-one list
// bounds each of its variables by what its other terms can reach, until nothing changes or the
// work cap is spent. A variable left with one value needs no atoms, and the rules it decided
// disappear from the program, so clasp has less to read and to simplify.

#include <algorithm>
#include <span>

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

// The model's constraint rows as a propagation reads them.
class ModelRows {
 public:
  explicit ModelRows(const LinearRows& rows) : rows_(rows), count_(rows.constraint_rows()) {}

  std::int32_t count() const { return count_; }
  std::span<const RowTerm> terms(std::int32_t row) const {
    const auto first = static_cast<std::size_t>(rows_.begin(row));
    return std::span<const RowTerm>(rows_.row_terms())
        .subspan(first, static_cast<std::size_t>(rows_.end(row)) - first);
  }
  Int128 lo(std::int32_t row) const { return rows_.lo(row); }
  Int128 hi(std::int32_t row) const { return rows_.hi(row); }
  template <class Visit>
  void for_rows_of(std::int32_t var, Visit visit) const {
    for (const RowColumns::Entry& entry : rows_.columns().of(var)) {
      if (entry.row < count_) visit(entry.row);
    }
  }

 private:
  const LinearRows& rows_;
  std::int32_t count_;
};

// The constraint rows of a neighbourhood's free variables over their free terms alone: the
// held variables are constants, taken off the bounds. A row without a free variable holds at
// the held values and is left out.
class FreeRows {
 public:
  FreeRows(const LinearRows& rows, const Domains& domains, const std::vector<bool>& free)
      : rows_(rows),
        count_limit_(rows.constraint_rows()),
        local_(static_cast<std::size_t>(count_limit_), -1) {
    const RowColumns& columns = rows.columns();
    std::vector<std::int32_t> counts;
    for (std::size_t var = 0; var < free.size(); ++var) {
      if (!free[var]) continue;
      for (const RowColumns::Entry& entry : columns.of(static_cast<std::int32_t>(var))) {
        if (entry.row >= count_limit_) continue;
        std::int32_t& local = local_[static_cast<std::size_t>(entry.row)];
        if (local < 0) {
          local = static_cast<std::int32_t>(global_.size());
          global_.push_back(entry.row);
          counts.push_back(0);
        }
        ++counts[static_cast<std::size_t>(local)];
      }
    }
    starts_.assign(global_.size() + 1, 0);
    for (std::size_t local = 0; local < global_.size(); ++local) {
      starts_[local + 1] = starts_[local] + counts[local];
    }
    // Each row's bounds less its whole activity at the lower ends, the free terms' share added
    // back below: what is left is the held terms' constant.
    lo_.reserve(global_.size());
    hi_.reserve(global_.size());
    for (const std::int32_t row : global_) {
      Int128 at_lower_ends = 0;
      for (std::int32_t term = rows.begin(row); term < rows.end(row); ++term) {
        at_lower_ends += rows.coeff(term) * domains[static_cast<std::size_t>(rows.var(term))].first;
      }
      lo_.push_back(rows.lo(row) - at_lower_ends);
      hi_.push_back(rows.hi(row) - at_lower_ends);
    }
    terms_.resize(static_cast<std::size_t>(starts_.back()));
    std::vector<std::int32_t> filled(starts_.begin(), starts_.end() - 1);
    for (std::size_t var = 0; var < free.size(); ++var) {
      if (!free[var]) continue;
      for (const RowColumns::Entry& entry : columns.of(static_cast<std::int32_t>(var))) {
        if (entry.row >= count_limit_) continue;
        const auto local = static_cast<std::size_t>(local_[static_cast<std::size_t>(entry.row)]);
        terms_[static_cast<std::size_t>(filled[local]++)] = {static_cast<std::int32_t>(var),
                                                             entry.coeff};
        const Int128 free_share = Int128{entry.coeff} * domains[var].first;
        lo_[local] += free_share;
        hi_[local] += free_share;
      }
    }
  }

  std::int32_t count() const { return static_cast<std::int32_t>(global_.size()); }
  std::span<const RowTerm> terms(std::int32_t row) const {
    const auto first = static_cast<std::size_t>(starts_[static_cast<std::size_t>(row)]);
    const auto last = static_cast<std::size_t>(starts_[static_cast<std::size_t>(row) + 1]);
    return std::span<const RowTerm>(terms_).subspan(first, last - first);
  }
  Int128 lo(std::int32_t row) const { return lo_[static_cast<std::size_t>(row)]; }
  Int128 hi(std::int32_t row) const { return hi_[static_cast<std::size_t>(row)]; }
  // Only free variables narrow, and every constraint row of one is here.
  template <class Visit>
  void for_rows_of(std::int32_t var, Visit visit) const {
    for (const RowColumns::Entry& entry : rows_.columns().of(var)) {
      if (entry.row < count_limit_) visit(local_[static_cast<std::size_t>(entry.row)]);
    }
  }

 private:
  const LinearRows& rows_;
  std::int32_t count_limit_;          // the model's constraint rows
  std::vector<std::int32_t> local_;   // of each constraint row, -1 when it is left out
  std::vector<std::int32_t> global_;  // of each row here
  std::vector<std::int32_t> starts_;  // row r's terms are terms_[starts_[r] .. starts_[r + 1])
  std::vector<RowTerm> terms_;
  std::vector<Int128> lo_;
  std::vector<Int128> hi_;
};

// Which queued row is narrowed next: the last queued (a dive follows the rows of the variable
// it fixed), or the first (a long row queued again and again waits, and is visited once for
// many narrowed terms).
enum class QueueOrder : bool { kLastFirst, kFirstFirst };

template <class Rows>
class Propagation {
 public:
  // Over `rows`, which must outlive the propagation; the work cap counts the model's
  // constraint terms, `model_terms`.
  Propagation(const Rows& rows, Domains domains, std::int64_t model_terms, QueueOrder order)
      : rows_(rows),
        domains_(std::move(domains)),
        order_(order),
        queued_(static_cast<std::size_t>(rows.count()), false),
        visits_left_(kVisitsPerTerm * std::max<std::int64_t>(model_terms, 1)) {}

  // Narrows over every row; false when a row cannot hold.
  bool run(const std::atomic<bool>* stop) {
    for (std::int32_t row = rows_.count() - 1; row >= 0; --row) enqueue(row);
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
  // Every row was narrowed since its variables last changed: each holds within the domains.
  bool settled() const { return head_ == queue_.size(); }
  const Domains& domains() const { return domains_; }
  Domains take_domains() { return std::move(domains_); }

 private:
  void enqueue(std::int32_t row) {
    if (queued_[static_cast<std::size_t>(row)]) return;
    queued_[static_cast<std::size_t>(row)] = true;
    queue_.push_back(row);
  }
  void requeue_rows_of(std::int32_t var) {
    rows_.for_rows_of(var, [this](std::int32_t row) { enqueue(row); });
  }
  std::int32_t next_row() {
    if (order_ == QueueOrder::kLastFirst) {
      const std::int32_t row = queue_.back();
      queue_.pop_back();
      return row;
    }
    const std::int32_t row = queue_[head_++];
    if (head_ == queue_.size()) {
      queue_.clear();
      head_ = 0;
    }
    return row;
  }

  bool drain(const std::atomic<bool>* stop) {
    for (std::int64_t visit = 1; head_ < queue_.size() && visits_left_ > 0; ++visit) {
      if (stop != nullptr && visit % kRowsBetweenStopChecks == 0 && stop->load()) break;
      const std::int32_t row = next_row();
      queued_[static_cast<std::size_t>(row)] = false;
      const std::span<const RowTerm> terms = rows_.terms(row);
      visits_left_ -= static_cast<std::int64_t>(terms.size());
      if (!narrow(terms, rows_.lo(row), rows_.hi(row))) return false;
    }
    return true;
  }

  Int128 term_min(const RowTerm& term) const {
    const auto& [lo, hi] = domains_[static_cast<std::size_t>(term.var)];
    return Int128{term.coeff} * (term.coeff > 0 ? lo : hi);
  }
  Int128 term_max(const RowTerm& term) const {
    const auto& [lo, hi] = domains_[static_cast<std::size_t>(term.var)];
    return Int128{term.coeff} * (term.coeff > 0 ? hi : lo);
  }

  bool narrow(std::span<const RowTerm> terms, Int128 row_lo, Int128 row_hi) {
    Int128 min_activity = 0;
    Int128 max_activity = 0;
    Int128 widest = 0;  // the largest range of a term
    for (const RowTerm& term : terms) {
      const Int128 low = term_min(term);
      const Int128 high = term_max(term);
      min_activity += low;
      max_activity += high;
      widest = std::max(widest, high - low);
    }
    if (min_activity > row_hi || max_activity < row_lo) return false;
    // A term narrows only where the slack on one side of the row is less than its range.
    if (row_hi - min_activity >= widest && max_activity - row_lo >= widest) return true;
    // Bounds of later terms come from activities taken before earlier terms narrowed: weaker,
    // still sound.
    for (const RowTerm& term : terms) {
      auto& [lo, hi] = domains_[static_cast<std::size_t>(term.var)];
      // A fixed variable keeps its value: the activities above allow it.
      if (lo == hi) continue;
      const Int128 coeff = term.coeff;
      // lo - (max_activity - term_max) <= coeff * x <= hi - (min_activity - term_min)
      const Int128 upper_product = row_hi - (min_activity - term_min(term));
      const Int128 lower_product = row_lo - (max_activity - term_max(term));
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
        requeue_rows_of(term.var);
      }
    }
    return true;
  }

  const Rows& rows_;
  Domains domains_;
  QueueOrder order_;
  std::vector<bool> queued_;
  std::vector<std::int32_t> queue_;
  std::size_t head_ = 0;  // of the first queued row, in the first-first order
  std::int64_t visits_left_;
};

std::int64_t constraint_terms(const LinearRows& rows) { return rows.begin(rows.constraint_rows()); }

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
  const ModelRows model_rows(rows);
  Propagation propagation(model_rows, domains, constraint_terms(rows), QueueOrder::kLastFirst);
  if (propagation.run(stop)) return propagation.take_domains();
  // A contradiction: the domains given, so that clasp proves the model infeasible.
  return domains;
}

Domains propagate_neighbourhood(const LinearRows& rows, Domains domains,
                                const std::vector<bool>& free, const std::atomic<bool>* stop) {
  if (rows.too_wide()) return domains;
  const FreeRows free_rows(rows, domains, free);
  Propagation propagation(free_rows, domains, constraint_terms(rows), QueueOrder::kFirstFirst);
  if (propagation.run(stop) && propagation.settled()) return propagation.take_domains();
  return domains;
}

std::optional<std::vector<std::int32_t>> constraints_with_open_variables(const LinearRows& rows,
                                                                         const Domains& domains) {
  if (!rows.every_constraint_read()) return std::nullopt;
  const ModelRows model_rows(rows);
  std::vector<bool> open(static_cast<std::size_t>(model_rows.count()), false);
  for (std::size_t var = 0; var < domains.size(); ++var) {
    if (domains[var].first == domains[var].second) continue;
    model_rows.for_rows_of(static_cast<std::int32_t>(var), [&open](std::int32_t row) {
      open[static_cast<std::size_t>(row)] = true;
    });
  }
  std::vector<std::int32_t> constraints;
  for (std::int32_t row = 0; row < model_rows.count(); ++row) {
    if (open[static_cast<std::size_t>(row)]) constraints.push_back(rows.constraint_of(row));
  }
  return constraints;
}

std::optional<std::vector<std::int64_t>> dive(const LinearRows& rows, Domains domains,
                                              const std::vector<bool>& upper_preferred,
                                              const std::atomic<bool>* stop) {
  if (rows.too_wide()) return std::nullopt;
  const ModelRows model_rows(rows);
  Propagation propagation(model_rows, std::move(domains), constraint_terms(rows),
                          QueueOrder::kLastFirst);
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
