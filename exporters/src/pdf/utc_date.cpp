/*
 * Reads the current UTC day from the system clock and formats calendar days as text.
 */
#include "exporters/src/pdf/utc_date.hpp"

#include <cstdio>

namespace tessaryn::exporters {

std::chrono::year_month_day utc_today() {
  // system_clock counts from the Unix epoch in UTC, so flooring to whole days needs no time zone.
  return std::chrono::year_month_day{
      std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
}

std::string utc_date_text(std::chrono::year_month_day date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

std::string utc_date_text() { return utc_date_text(utc_today()); }

}  // namespace tessaryn::exporters
