#pragma once

#include <chrono>
#include <string>

namespace tessaryn::exporters {

// Today in UTC (not the local date), from the system clock.
std::chrono::year_month_day utc_today();

// YYYY-MM-DD, zero-padded.
std::string utc_date_text(std::chrono::year_month_day date);

// Today's date in UTC as YYYY-MM-DD.
std::string utc_date_text();

}  // namespace tessaryn::exporters
