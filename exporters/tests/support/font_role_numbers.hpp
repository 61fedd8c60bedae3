#pragma once

#include "exporters/src/fonts/font_role.hpp"

namespace tessaryn::exporters {

// Any number other than 0 and 1 selects mono.
constexpr FontRole font_role_from_number(int number) {
  if (number == 0) return FontRole::regular;
  if (number == 1) return FontRole::semibold;
  return FontRole::mono;
}

}  // namespace tessaryn::exporters
