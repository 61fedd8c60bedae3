#pragma once

// A solution's measures at their least: the variables that only measure a solution (gaps,
// shortfalls, daily loads, the indicators they are built on) taken to the end of their domains
// that the objective prefers, as far as the rows allow, so that a solution's objective is its
// own cost and not what the search happened to leave them at.

#include <cstdint>
#include <span>
#include <vector>

#include "cp_sat/src/engine/engine_common.hpp"

namespace tessaryn::cp_sat::engine {

class LinearRows;

// The solution being moved: the activity of each constraint row and a move that keeps them.
class MovableSolution {
 public:
  virtual std::int64_t value(std::int32_t var) const = 0;
  virtual Int128 activity(std::int32_t row) const = 0;
  virtual void move(std::int32_t var, std::int64_t value) = 0;

 protected:
  ~MovableSolution() = default;
};

// Over the rows of one model (with or without the objective's row, which is never a bound
// here) and its domains. Every variable moves toward the end of its domain that the objective
// prefers: down where its objective coefficient is positive or zero, up where it is negative,
// each as far as its rows allow with the others held, until none moves. The objective never
// rises, and every row that held still holds. For measures that are bounded from one side by
// what they measure (at least the busy count, at least one when any is busy, at least the gap
// between two indicators) the fixpoint is their least value; a decision that no row holds in
// place (a placement without a count, an on-call duty beyond the cover) may move too.
class LeastMeasures {
 public:
  // Over the model's own domains and the rows read from it. Nothing moves over rows that were
  // not all read or that are too wide to reason on, nor in a model whose objective is bounded.
  LeastMeasures(const CpModelProto& model, const LinearRows& rows);

  bool usable() const { return usable_; }
  // Moves the solution; whether any value moved.
  bool apply(MovableSolution& solution) const;
  // The same for a full assignment that satisfies every constraint row.
  bool apply(std::vector<std::int64_t>& values) const;

 private:
  // The value the variable moves to, with the others held.
  std::int64_t target(const MovableSolution& solution, std::int32_t var) const;

  const LinearRows& rows_;
  std::vector<std::int64_t> lo_;
  std::vector<std::int64_t> hi_;
  std::vector<bool> upward_;  // the objective wants the variable high
  bool usable_ = false;
};

}  // namespace tessaryn::cp_sat::engine
