#pragma once

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

#include "cp_sat/src/engine/engine_common.hpp"

namespace tessaryn::cp_sat::engine {

inline std::string to_text(Int128 value) {
  std::string text;
  const bool negative = value < 0;
  do {
    const int digit = static_cast<int>(value % 10);
    text.push_back(static_cast<char>('0' + (negative ? -digit : digit)));
    value /= 10;
  } while (value != 0);
  if (negative) text.push_back('-');
  std::reverse(text.begin(), text.end());
  return text;
}

// Joins the printed forms of the parts into one message.
template <class... Parts>
std::string concat(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

// A part of a model as a failure names it, written out only when a failure is: "constraint 12",
// "variable 3", or a whole name such as "the objective" when there is no index.
struct PartName {
  const char* kind;
  std::int64_t index = -1;
  std::string text() const { return index < 0 ? std::string(kind) : concat(kind, " ", index); }
};

}  // namespace tessaryn::cp_sat::engine
