// Bound propagation before the translation: every linear constraint and at-most-one list
// bounds each of its variables by what its other terms can reach, until nothing changes or the
// work cap is spent. A variable left with one value needs no atoms, and the rules it decided
// disappear from the program, so clasp has less to read and to simplify.

#include <algorithm>
#include <span>

#include "cp_sat/src/engine/domain_propagation.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/linear_rows.hpp"
#include "cp_sat/src/engine/row_activities.hpp"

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
  // Visits (row, the variable's coefficient there) for each constraint row of the variable.
  template <class Visit>
  void for_rows_of(std::int32_t var, Visit visit) const {
    for (const RowColumns::Entry& entry : rows_.columns().of(var)) {
      if (entry.row < count_) visit(entry.row, entry.coeff);
    }
  }

 private:
  const LinearRows& rows_;
  std::int32_t count_;
};

// A row's least and greatest activity within the domains, kept up to date as they narrow, and
// an upper bound on the range of one of its terms.
struct Activity {
  Int128 min = 0;
  Int128 max = 0;
  Int128 widest = 0;

  void add(Int128 coeff, std::pair<std::int64_t, std::int64_t> domain) {
    const Int128 at_lo = coeff * domain.first;
    const Int128 at_hi = coeff * domain.second;
    const Int128 low = std::min(at_lo, at_hi);
    const Int128 high = std::max(at_lo, at_hi);
    min += low;
    max += high;
    widest = std::max(widest, high - low);
  }
};

// The constraint rows of a neighbourhood's free variables over their free terms alone, the
// free variables numbered in the order listed: the held variables are constants, taken off the
// bounds. A row without a free variable holds at the held values and is left out.
class FreeRows {
 public:
  // The held variables' values are their domains' (`held` null) or the solution `held` is at,
  // whose activities give their share of each row without reading it.
  FreeRows(const LinearRows& rows, const Domains& domains, std::span<const std::int32_t> free_vars,
           const RowActivities* held)
      : rows_(rows),
        count_limit_(rows.constraint_rows()),
        local_(static_cast<std::size_t>(count_limit_), -1),
        free_vars_(free_vars) {
    const RowColumns& columns = rows.columns();
    std::vector<std::int32_t> counts;
    for (const std::int32_t var : free_vars) {
      for (const RowColumns::Entry& entry : columns.of(var)) {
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
    // Each row's bounds less its whole activity with every variable at a point (its lower end,
    // or the held solution's value), the free terms' share added back below: what is left is
    // the held terms' constant.
    lo_.reserve(global_.size());
    hi_.reserve(global_.size());
    for (const std::int32_t row : global_) {
      Int128 at_points = 0;
      if (held != nullptr) {
        at_points = held->of(row);
      } else {
        for (std::int32_t term = rows.begin(row); term < rows.end(row); ++term) {
          at_points += rows.coeff(term) * domains[static_cast<std::size_t>(rows.var(term))].first;
        }
      }
      lo_.push_back(rows.lo(row) - at_points);
      hi_.push_back(rows.hi(row) - at_points);
    }
    terms_.resize(static_cast<std::size_t>(starts_.back()));
    std::vector<std::int32_t> filled(starts_.begin(), starts_.end() - 1);
    activities_.resize(global_.size());
    for (std::size_t local_var = 0; local_var < free_vars.size(); ++local_var) {
      const std::int32_t var = free_vars[local_var];
      const auto domain = domains[static_cast<std::size_t>(var)];
      const std::int64_t point =
          held != nullptr ? held->solution()[static_cast<std::size_t>(var)] : domain.first;
      for (const RowColumns::Entry& entry : columns.of(var)) {
        if (entry.row >= count_limit_) continue;
        const auto local = static_cast<std::size_t>(local_[static_cast<std::size_t>(entry.row)]);
        terms_[static_cast<std::size_t>(filled[local]++)] = {static_cast<std::int32_t>(local_var),
                                                             entry.coeff};
        const Int128 free_share = Int128{entry.coeff} * point;
        lo_[local] += free_share;
        hi_[local] += free_share;
        activities_[local].add(entry.coeff, domain);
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
  void for_rows_of(std::int32_t local_var, Visit visit) const {
    const std::int32_t var = free_vars_[static_cast<std::size_t>(local_var)];
    for (const RowColumns::Entry& entry : rows_.columns().of(var)) {
      if (entry.row < count_limit_) visit(local_[static_cast<std::size_t>(entry.row)], entry.coeff);
    }
  }
  // Each row's activity within the domains given, read while the rows were made.
  std::vector<Activity> take_activities() { return std::move(activities_); }
  // The free variables' domains, in their order here.
  Domains free_domains(const Domains& domains) const {
    Domains free;
    free.reserve(free_vars_.size());
    for (const std::int32_t var : free_vars_) free.push_back(domains[static_cast<std::size_t>(var)]);
    return free;
  }
  // The free variables' domains written back.
  void write_back(const Domains& free, Domains& domains) const {
    for (std::size_t local_var = 0; local_var < free_vars_.size(); ++local_var) {
      domains[static_cast<std::size_t>(free_vars_[local_var])] = free[local_var];
    }
  }

 private:
  const LinearRows& rows_;
  std::int32_t count_limit_;          // the model's constraint rows
  std::vector<std::int32_t> local_;   // of each constraint row, -1 when it is left out
  std::span<const std::int32_t> free_vars_;
  std::vector<std::int32_t> global_;  // of each row here
  std::vector<std::int32_t> starts_;  // row r's terms are terms_[starts_[r] .. starts_[r + 1])
  std::vector<RowTerm> terms_;        // over the free variables' numbers here
  std::vector<Int128> lo_;
  std::vector<Int128> hi_;
  std::vector<Activity> activities_;
};

// Which queued row is narrowed next: the last queued (a dive follows the rows of the variable
// it fixed), or the first (a long row queued again and again waits, and is visited once for
// many narrowed terms).
enum class QueueOrder : bool { kLastFirst, kFirstFirst };

template <class Rows>
class Propagation {
 public:
  // Over `rows`, which must outlive the propagation; the work cap counts the model's
  // constraint terms, `model_terms`. The rows' activities within the domains, when known
  // (else none).
  Propagation(const Rows& rows, Domains domains, std::int64_t model_terms, QueueOrder order,
              std::vector<Activity> activities = {})
      : rows_(rows),
        domains_(std::move(domains)),
        order_(order),
        queued_(static_cast<std::size_t>(rows.count()), false),
        activities_(std::move(activities)),
        visits_left_(kVisitsPerTerm * std::max<std::int64_t>(model_terms, 1)) {}

  // Narrows over every row; false when a row cannot hold.
  bool run(const std::atomic<bool>* stop) {
    const bool known = !activities_.empty();
    activities_.resize(static_cast<std::size_t>(rows_.count()));
    for (std::int32_t row = rows_.count() - 1; row >= 0; --row) {
      if (!known) {
        Activity& activity = activities_[static_cast<std::size_t>(row)];
        for (const RowTerm& term : rows_.terms(row)) {
          activity.add(term.coeff, domains_[static_cast<std::size_t>(term.var)]);
        }
      }
      enqueue_if_narrowing(row);
    }
    return drain(stop);
  }

  // Fixes the variable to a value of its domain and narrows over the rows it reaches; false
  // when a row cannot hold.
  bool fix(std::int32_t var, std::int64_t value, const std::atomic<bool>* stop) {
    const auto before = domains_[static_cast<std::size_t>(var)];
    domains_[static_cast<std::size_t>(var)] = {value, value};
    changed(var, before);
    return drain(stop);
  }

  // The work cap is spent: what the rows imply is no longer all known.
  bool exhausted() const { return visits_left_ <= 0; }
  // Every row was narrowed since its variables last changed: each holds within the domains.
  bool settled() const { return head_ == queue_.size(); }
  const Domains& domains() const { return domains_; }
  Domains take_domains() { return std::move(domains_); }

 private:
  // A row is visited only when it can narrow a term or fail: the slack on one of its sides is
  // below the widest term's range.
  void enqueue_if_narrowing(std::int32_t row) {
    if (queued_[static_cast<std::size_t>(row)]) return;
    const Activity& activity = activities_[static_cast<std::size_t>(row)];
    if (rows_.hi(row) - activity.min >= activity.widest &&
        activity.max - rows_.lo(row) >= activity.widest) {
      return;
    }
    queued_[static_cast<std::size_t>(row)] = true;
    queue_.push_back(row);
  }
  // The variable's domain narrowed from `before`: its rows' activities follow.
  void changed(std::int32_t var, std::pair<std::int64_t, std::int64_t> before) {
    const auto [lo, hi] = domains_[static_cast<std::size_t>(var)];
    const Int128 lower_rise = Int128{lo} - before.first;
    const Int128 upper_fall = Int128{hi} - before.second;
    rows_.for_rows_of(var, [&](std::int32_t row, std::int64_t coeff) {
      Activity& activity = activities_[static_cast<std::size_t>(row)];
      if (coeff > 0) {
        activity.min += coeff * lower_rise;
        activity.max += coeff * upper_fall;
      } else {
        activity.min += coeff * upper_fall;
        activity.max += coeff * lower_rise;
      }
      enqueue_if_narrowing(row);
    });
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
      if (!narrow(row, terms)) return false;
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

  bool narrow(std::int32_t row, std::span<const RowTerm> terms) {
    const Int128 row_lo = rows_.lo(row);
    const Int128 row_hi = rows_.hi(row);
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
    activities_[static_cast<std::size_t>(row)].widest = widest;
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
        const std::pair<std::int64_t, std::int64_t> before{lo, hi};
        lo = static_cast<std::int64_t>(new_lo);
        hi = static_cast<std::int64_t>(new_hi);
        changed(term.var, before);
      }
    }
    return true;
  }

  const Rows& rows_;
  Domains domains_;
  QueueOrder order_;
  std::vector<bool> queued_;
  std::vector<Activity> activities_;  // of each row
  std::vector<std::int32_t> queue_;
  std::size_t head_ = 0;  // of the first queued row, in the first-first order
  std::int64_t visits_left_;
};

std::int64_t constraint_terms(const LinearRows& rows) { return rows.begin(rows.constraint_rows()); }

Domains narrow_neighbourhood(const LinearRows& rows, Domains domains,
                             std::span<const std::int32_t> free_vars, const RowActivities* held,
                             const std::atomic<bool>* stop) {
  if (rows.too_wide()) return domains;
  FreeRows free_rows(rows, domains, free_vars, held);
  Propagation propagation(free_rows, free_rows.free_domains(domains), constraint_terms(rows),
                          QueueOrder::kFirstFirst, free_rows.take_activities());
  if (propagation.run(stop) && propagation.settled()) {
    free_rows.write_back(propagation.domains(), domains);
  }
  return domains;
}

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
  std::vector<std::int32_t> free_vars;
  for (std::size_t var = 0; var < free.size(); ++var) {
    if (free[var]) free_vars.push_back(static_cast<std::int32_t>(var));
  }
  return narrow_neighbourhood(rows, std::move(domains), free_vars, nullptr, stop);
}

Domains propagate_neighbourhood(const LinearRows& rows, Domains domains,
                                std::span<const std::int32_t> free_vars, const RowActivities& held,
                                const std::atomic<bool>* stop) {
  return narrow_neighbourhood(rows, std::move(domains), free_vars, &held, stop);
}

std::optional<std::vector<std::int32_t>> constraints_with_open_variables(const LinearRows& rows,
                                                                         const Domains& domains) {
  if (!rows.every_constraint_read()) return std::nullopt;
  const ModelRows model_rows(rows);
  std::vector<bool> open(static_cast<std::size_t>(model_rows.count()), false);
  for (std::size_t var = 0; var < domains.size(); ++var) {
    if (domains[var].first == domains[var].second) continue;
    model_rows.for_rows_of(static_cast<std::int32_t>(var), [&open](std::int32_t row, std::int64_t) {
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
