#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace tessaryn::bench {

// Cells of the benchmarks' Markdown tables; a measure that was never taken (NaN) prints "-".

inline std::string seconds_text(double value) {
  if (std::isnan(value)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", value);
  return text;
}

inline std::string number_text(double value) {
  if (std::isnan(value)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

}  // namespace tessaryn::bench
