#pragma once

// The domains of a model's variables, and their narrowing by bound propagation.

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "cp_sat/src/engine/engine_common.hpp"

namespace tessaryn::cp_sat::engine {

class LinearRows;
class RowActivities;

using Domains = std::vector<std::pair<std::int64_t, std::int64_t>>;

// The domains [lo, hi] of the model's variables.
Domains model_domains(const CpModelProto& model);

// The domains [lo, hi] of the variables, narrowed by bound propagation over the constraints
// (never the objective's row); only values that no solution takes are removed. On a
// contradiction, or over rows too wide to reason on, the domains given.
// A stop request ends the propagation early with what it has narrowed so far.
Domains propagate_domains(const CpModelProto& model, const std::atomic<bool>* stop = nullptr);
// The same over the model's rows, from the given domains.
Domains propagate_domains(const LinearRows& rows, Domains domains, const std::atomic<bool>* stop);

// The same for a neighbourhood of a solution: `domains` holds every variable outside `free` at
// the solution's value. Only the rows of free variables are narrowed, since a row of held
// variables alone holds at the solution; the result is what propagate_domains gives. When the
// propagation does not reach its end (a stop, the work cap), the domains given. Either way every
// row whose variables the result fixes holds.
Domains propagate_neighbourhood(const LinearRows& rows, Domains domains,
                                const std::vector<bool>& free, const std::atomic<bool>* stop);
// The same with the free variables listed (each once) and every other one held at the solution
// `held` is at: the held terms' share of a row comes from its activity there.
Domains propagate_neighbourhood(const LinearRows& rows, Domains domains,
                                std::span<const std::int32_t> free_vars, const RowActivities& held,
                                const std::atomic<bool>* stop);

// The model's constraints, by index in ascending order, that have a row with a variable the
// domains leave open: within domains from propagate_neighbourhood, the only ones that can fail.
// None when the rows do not hold every constraint.
std::optional<std::vector<std::int32_t>> constraints_with_open_variables(const LinearRows& rows,
                                                                         const Domains& domains);

// A dive: the domains narrowed, then each variable in turn that is still open fixed to one end
// of its domain (the upper where `upper_preferred` says so) and the domains narrowed again.
// Nothing when a row cannot hold, the work cap of the propagation is spent, or on a stop.
std::optional<std::vector<std::int64_t>> dive(const LinearRows& rows, Domains domains,
                                              const std::vector<bool>& upper_preferred,
                                              const std::atomic<bool>* stop);

}  // namespace tessaryn::cp_sat::engine
