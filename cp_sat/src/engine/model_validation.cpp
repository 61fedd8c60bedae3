/*
 * Looks for a reason to refuse a model or its parameters and returns the first one found as text.
 * The variables are checked first, then the constraints, the objective and the hint, since those
 * later parts refer to variables by index and read their domains. The size of the translation is
 * measured last, once those references are known to hold. Nothing in the model is changed or
 * repaired, and each check hands its error straight up to the caller.
 */
#include <google/protobuf/unknown_field_set.h>

#include <algorithm>
#include <cmath>

#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/model_validation.hpp"
#include "cp_sat/src/engine/text.hpp"
#include "cp_sat/src/engine/translation_budget.hpp"

namespace tessaryn::cp_sat::engine {
namespace {

// Protobuf keeps fields that its schema lacks as unknown fields. Only the message itself is looked
// at, not those nested in it, so the model and each constraint are asked separately.
std::optional<int> first_unknown_field(const google::protobuf::Message& message) {
  const google::protobuf::UnknownFieldSet& unknown =
      message.GetReflection()->GetUnknownFields(message);
  if (unknown.empty()) return std::nullopt;
  return unknown.field(0).number();
}

// A domain as this solver accepts it: one interval [lo, hi] with lo <= hi.
std::optional<std::string> find_domain_error(
    const google::protobuf::RepeatedField<std::int64_t>& domain, PartName owner) {
  // Must come first: a size of 0 is even and not above 2, so it would pass the next two tests and
  // the bounds would then be read from an empty field.
  if (domain.empty()) return owner.text() + " has an empty domain";
  if (domain.size() % 2 != 0) return owner.text() + " has a domain with an odd number of bounds";
  if (domain.size() > 2) return owner.text() + " has a domain with holes, which is not supported";
  if (domain[0] > domain[1]) {
    return concat(owner.text(), " has an empty domain [", domain[0], ", ", domain[1], "]");
  }
  return std::nullopt;
}

std::string unsupported(const char* objective_field) {
  return concat("the objective field ", objective_field, " is set, which is not supported");
}

// Fields of the published CpModelProto that this solver does not read.
const char* model_field_name(int number) {
  switch (number) {
    case 5:
      return "search_strategy";
    case 7:
      return "assumptions";
    case 8:
      return "symmetry";
    case 9:
      return "floating_point_objective";
    default:
      return nullptr;
  }
}

// Widened before the sign changes, because the magnitude of INT64_MIN, 2^63, does not fit in 64
// bits.
Int128 magnitude_of(std::int64_t value) { return value < 0 ? -Int128{value} : Int128{value}; }

class ModelChecker {
 public:
  ModelChecker(const CpModelProto& model, const std::atomic<bool>* stop)
      : model_(model), stop_(stop) {}

  std::optional<std::string> check() {
    if (auto field = first_unknown_field(model_)) {
      if (const char* name = model_field_name(*field)) {
        return concat("the model field ", *field, " (", name, ") is not supported");
      }
      return concat("the model field ", *field, " is not supported");
    }
    // Has to precede the rest: check_terms and variable_is_boolean read domain[0] and domain[1]
    // without looking at the size.
    if (auto error = check_variables()) return error;
    for (int index = 0; index < model_.constraints_size(); ++index) {
      // True at index 0 as well, so a request made during the variable checks ends the work before
      // the first constraint.
      if (index % kConstraintsBetweenStopChecks == 0 && stopped()) return std::nullopt;
      if (auto error = check_constraint(index, model_.constraints(index))) return error;
    }
    if (model_.has_objective()) {
      if (auto error = check_objective(model_.objective())) return error;
    }
    if (model_.has_solution_hint()) {
      if (auto error = check_hint(model_.solution_hint())) return error;
    }
    if (stopped()) return std::nullopt;
    return find_budget_error(measure_translation(model_));
  }

 private:
  std::optional<std::string> check_variables() const {
    for (int index = 0; index < model_.variables_size(); ++index) {
      const PartName owner{"variable", index};
      const auto& domain = model_.variables(index).domain();
      if (auto error = find_domain_error(domain, owner)) return error;
      // In 128 bits, since the difference reaches 2^64 - 1 when a domain spans the whole 64-bit
      // range.
      const Int128 size = Int128{domain[1]} - domain[0];
      if (size > kMaxDomainSize) {
        return concat(owner.text(), " has the domain [", domain[0], ", ", domain[1],
                      "], larger than the ", kMaxDomainSize, " values the solver takes");
      }
    }
    return std::nullopt;
  }

  bool variable_exists(std::int64_t var) const { return var >= 0 && var < model_.variables_size(); }

  // Variables fixed at 0 or 1 count as Boolean too. The variable must exist.
  bool variable_is_boolean(std::int32_t var) const {
    const auto& domain = model_.variables(var).domain();
    return domain[0] >= 0 && domain[1] <= 1;
  }

  // Bounds the sum by adding each term's largest magnitude, so that partial sums stay within 64
  // bits in whatever order the terms are added. Coefficients 3 and -2 over [-5, 4] and [0, 10]
  // give 3*5 + 2*10 = 35.
  std::optional<std::string> check_terms(
      const google::protobuf::RepeatedField<std::int32_t>& vars,
      const google::protobuf::RepeatedField<std::int64_t>& coeffs, PartName owner) const {
    if (vars.size() != coeffs.size()) {
      return concat(owner.text(), " has ", vars.size(), " variables but ", coeffs.size(),
                    " coefficients");
    }
    Int128 largest_sum = 0;
    for (int term = 0; term < vars.size(); ++term) {
      const std::int32_t var = vars[term];
      if (!variable_exists(var)) {
        return concat(owner.text(), " refers to variable ", var, ", which does not exist");
      }
      const auto& domain = model_.variables(var).domain();
      const Int128 magnitude = std::max(magnitude_of(domain[0]), magnitude_of(domain[1]));
      largest_sum += magnitude_of(coeffs[term]) * magnitude;
      // Tested after each term, so the 128-bit sum cannot overflow itself: it is at most 2^63 - 1
      // before a product of at most 2^126 is added. Terms of opposite sign do not cancel, even on
      // the same variable.
      if (largest_sum > INT64_MAX) {
        return owner.text() + " can reach values beyond the 64-bit range (possible overflow)";
      }
    }
    return std::nullopt;
  }

  std::optional<std::string> check_constraint(int index, const ConstraintProto& constraint) const {
    const PartName owner{"constraint", index};
    // A kind missing from the schema leaves the constraint's case unset, which the switch below
    // accepts as an empty constraint. Without this test such a rule would be dropped silently.
    if (auto field = first_unknown_field(constraint)) {
      return concat(owner.text(), " has a kind this solver does not support (field ", *field, ")");
    }
    if (!constraint.enforcement_literal().empty()) {
      return owner.text() + " has enforcement literals, which are not supported";
    }
    switch (constraint.constraint_case()) {
      case ConstraintProto::kLinear: {
        const LinearConstraintProto& linear = constraint.linear();
        if (auto error = check_terms(linear.vars(), linear.coeffs(), owner)) return error;
        // Unlike a variable's domain, a row's has no size limit, so a one-sided row such as
        // [INT64_MIN, 5] passes.
        return find_domain_error(linear.domain(), owner);
      }
      case ConstraintProto::kAtMostOne:
        for (std::int32_t literal : constraint.at_most_one().literals()) {
          // A negative literal is the complement of its variable's index: -1 negates variable 0
          // and -4 negates variable 3.
          const std::int32_t var = literal >= 0 ? literal : ~literal;
          if (!variable_exists(var)) {
            return concat(owner.text(), " refers to literal ", literal,
                          ", whose variable does not exist");
          }
          if (!variable_is_boolean(var)) {
            return concat(owner.text(), " refers to literal ", literal, " of variable ", var,
                          ", which is not Boolean");
          }
        }
        return std::nullopt;
      case ConstraintProto::CONSTRAINT_NOT_SET:
        return std::nullopt;
    }
    return owner.text() + " has an unknown kind";
  }

  std::optional<std::string> check_objective(const CpObjectiveProto& objective) const {
    if (auto error = check_terms(objective.vars(), objective.coeffs(), PartName{"the objective"})) {
      return error;
    }
    // Ignoring these would change what is solved or reported.
    if (objective.integer_before_offset() != 0) return unsupported("integer_before_offset");
    if (objective.integer_scaling_factor() != 0) return unsupported("integer_scaling_factor");
    if (objective.integer_after_offset() != 0) return unsupported("integer_after_offset");
    if (!std::isfinite(objective.offset()) || !std::isfinite(objective.scaling_factor())) {
      return std::string("the objective has an offset or scaling factor that is not finite");
    }
    // An objective without a domain is accepted, whereas find_domain_error would refuse the empty
    // field.
    if (!objective.domain().empty())
      return find_domain_error(objective.domain(), PartName{"the objective"});
    return std::nullopt;
  }

  // Checks only the shape and the references: a value outside its variable's domain, or a variable
  // hinted twice, passes.
  std::optional<std::string> check_hint(const PartialVariableAssignment& hint) const {
    if (hint.vars_size() != hint.values_size()) {
      return concat("the solution hint has ", hint.vars_size(), " variables but ",
                    hint.values_size(), " values");
    }
    for (std::int32_t var : hint.vars()) {
      if (!variable_exists(var)) {
        return concat("the solution hint refers to variable ", var, ", which does not exist");
      }
    }
    return std::nullopt;
  }

  bool stopped() const { return stop_ != nullptr && stop_->load(); }

  const CpModelProto& model_;
  const std::atomic<bool>* stop_;
};

}  // namespace

std::optional<std::string> find_model_error(const CpModelProto& model,
                                            const std::atomic<bool>* stop) {
  return ModelChecker(model, stop).check();
}

std::optional<std::string> find_parameter_error(const SatParameters& parameters) {
  if (parameters.has_max_time_in_seconds()) {
    const double limit = parameters.max_time_in_seconds();
    // NaN needs its own test because it compares false with everything. Zero and infinity pass.
    if (std::isnan(limit) || limit < 0) {
      return concat("the parameter max_time_in_seconds is ", limit,
                    ", not a number of seconds >= 0");
    }
  }
  return std::nullopt;
}

}  // namespace tessaryn::cp_sat::engine
