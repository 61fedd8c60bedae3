/*
 * Reports whether clasp can be located, passing on the locator's error text when it cannot.
 */
#include "cp_sat/src/ffi/solver_availability.hpp"

#include "cp_sat/src/engine/solver_program.hpp"

namespace tessaryn::cp_sat {

std::optional<std::string> solver_unavailable_reason() {
  auto clasp = engine::locate_clasp();
  if (clasp) return std::nullopt;
  return clasp.error();
}

}  // namespace tessaryn::cp_sat
