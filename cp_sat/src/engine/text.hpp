#pragma once

#include <sstream>
#include <string>

#include "cp_sat/src/engine/engine_state.hpp"

namespace tessaryn::cp_sat::engine {

inline std::string to_text(Int128 value) {
  if (value == 0) return "0";
  const bool negative = value < 0;
  std::string digits;
  while (value != 0) {
    const int digit = static_cast<int>(value % 10);
    digits.insert(digits.begin(), static_cast<char>('0' + (negative ? -digit : digit)));
    value /= 10;
  }
  return negative ? "-" + digits : digits;
}

// Joins the printed forms of the parts into one message.
template <class... Parts>
std::string concat(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

}  // namespace tessaryn::cp_sat::engine
