// The check of a full assignment against the model itself: every value within its domain,
// every linear sum within its domain, at most one true literal per at_most_one, and the
// objective within its domain.

#include "cp_sat/src/engine/solution_check.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/solution_decoding.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

Int128 linear_sum(const google::protobuf::RepeatedField<std::int32_t>& vars,
                  const google::protobuf::RepeatedField<std::int64_t>& coeffs,
                  std::span<const std::int64_t> values) {
  Int128 sum = 0;
  // Each coefficient is widened to Int128 before the multiplication, since the product of two
  // 64-bit numbers can need more than 64 bits.
  for (int i = 0; i < vars.size(); ++i) sum += Int128{coeffs[i]} * values[vars[i]];
  return sum;
}

bool in_domain(Int128 value, const google::protobuf::RepeatedField<std::int64_t>& domain) {
  // A domain is a flat list of closed intervals, two bounds each: 1, 3, 7, 9 admits 3 and 7 but
  // not 5. An empty list admits nothing.
  for (int i = 0; i + 1 < domain.size(); i += 2) {
    if (value >= domain[i] && value <= domain[i + 1]) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> find_solution_violation(const CpModelProto& model,
                                                   std::span<const std::int64_t> values) {
  // The size comes first because the loops below index `values` by variable without checking
  // bounds.
  if (values.size() != static_cast<std::size_t>(model.variables_size())) {
    return "the solution has " + std::to_string(values.size()) + " values for " +
           std::to_string(model.variables_size()) + " variables";
  }
  for (int var = 0; var < model.variables_size(); ++var) {
    if (!in_domain(values[var], model.variables(var).domain())) {
      return "variable " + std::to_string(var) + " is outside its domain";
    }
  }
  for (int index = 0; index < model.constraints_size(); ++index) {
    const ConstraintProto& constraint = model.constraints(index);
    if (constraint.has_linear()) {
      const LinearConstraintProto& linear = constraint.linear();
      if (!in_domain(linear_sum(linear.vars(), linear.coeffs(), values), linear.domain())) {
        return "linear constraint " + std::to_string(index) + " is broken";
      }
    } else if (constraint.has_at_most_one()) {
      int true_literals = 0;
      for (std::int32_t literal : constraint.at_most_one().literals()) {
        // A negative literal is the negation of variable ~literal: -1 negates variable 0 and -3
        // negates variable 2. It holds when that variable is 0.
        const bool holds = literal >= 0 ? values[literal] != 0 : values[~literal] == 0;
        true_literals += holds ? 1 : 0;
      }
      if (true_literals > 1) return "at_most_one " + std::to_string(index) + " is broken";
    }
  }
  // An empty objective domain means no limit, so it is tested before in_domain, which would reject
  // every sum for it. The sum compared is the inner one, before offset and scaling.
  if (model.has_objective() && !model.objective().domain().empty() &&
      !in_domain(inner_objective(model.objective(), values), model.objective().domain())) {
    return "the objective is outside its domain";
  }
  return std::nullopt;
}

}  // namespace tessaryn::cp_sat::engine
