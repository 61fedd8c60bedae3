#pragma once

// How long a local search may go without gain.

#include <chrono>

namespace tessaryn::cp_sat::engine {

// A search that finds nothing better in this much of its own running time has stalled. Before
// its first solution, fewer rows broken at once than ever before count as better: on full
// weeks the searches need 0.3-4.5 s of their own to a first roster, and come closer all the way.
inline constexpr std::chrono::nanoseconds kLocalSearchPatience = std::chrono::seconds(2);

}  // namespace tessaryn::cp_sat::engine
