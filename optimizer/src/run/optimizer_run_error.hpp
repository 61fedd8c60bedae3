#pragma once

#include <string>
#include <variant>

#include "optimizer/src/elastic/elastic_solve.hpp"
#include "optimizer/src/input/optimizer_setup_error.hpp"

namespace tessaryn::optimizer {

// Why a run returned no roster: the school's data make no model, or the solver machinery
// failed (a fatal internal error, reported instead of ending the process).
struct OptimizerRunError : std::variant<OptimizerSetupError, OptimizerFailure> {
  using variant::variant;

  const OptimizerSetupError* setup_error() const { return std::get_if<OptimizerSetupError>(this); }
  std::string message() const {
    if (const auto* setup = setup_error()) return setup->message();
    return "internal solver failure: " + std::get<OptimizerFailure>(*this).message;
  }
};

}  // namespace tessaryn::optimizer
