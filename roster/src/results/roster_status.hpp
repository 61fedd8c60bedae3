#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "json/src/error.hpp"
#include "json/src/unit_enum.hpp"
#include "json/src/writer.hpp"

namespace tessaryn::roster {

// How an optimizer run ended.
enum class RosterStatus : std::uint8_t {
  // Proved optimal.
  Optimal,
  // Valid, not proved optimal (for example the time limit ended the search).
  Feasible,
  // Proved that no roster satisfies the rules.
  Infeasible,
  // Stopped before a valid roster was found, without a proof that none exists.
  Unknown,
  // Places most of the week, stored with the repairs that would complete it.
  Incomplete,
};

inline constexpr std::array<std::string_view, 5> kRosterStatusNames = {
    "Optimal", "Feasible", "Infeasible", "Unknown", "Incomplete"};

const json::UnitEnum<RosterStatus>& roster_status_names();

void write_json_value(json::Writer& writer, RosterStatus status);

}  // namespace tessaryn::roster
