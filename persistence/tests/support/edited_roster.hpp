#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>

#include "domain/src/values/entity_id.hpp"
#include "domain/src/values/time_of_day.hpp"
#include "domain/src/values/timestamp.hpp"
#include "persistence/src/stores/roster_store.hpp"
#include "roster/src/edits/roster_edit_engine.hpp"

namespace tessaryn::persistence::testing {

// Rosters told apart by a run figure, and hand edits that each put one more teacher on call
// on Monday at 08:00: the roster `run` after `edits` edits is known without a store.
inline const domain::EntityId kRosterSchool =
    domain::EntityId::parse("1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d").value();

inline domain::EntityId teacher_number(std::uint64_t number) {
  char text[37];
  std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012llu",
                static_cast<unsigned long long>(number));
  return domain::EntityId::parse(text).value();
}

inline roster::RosterEditEvent on_call_edit(std::uint64_t number) {
  roster::RosteringSlot slot;
  slot.start = domain::TimeOfDay::from_hms(8, 0, 0, 0).value();
  slot.end = domain::TimeOfDay::from_hms(9, 0, 0, 0).value();
  return roster::OnCallAssigned{.slot = slot, .teacher_id = teacher_number(number)};
}

// The envelope of edit `number` stored as edit `seq` (the two differ only to make conflicts).
inline roster::RosterEditEnvelope edit_envelope(std::uint64_t number,
                                                std::optional<std::uint64_t> seq = {}) {
  const auto date = domain::CivilDate::from_ymd(2025, 9, 1).value();
  const auto time =
      domain::TimeOfDay::from_hms(9, 0, static_cast<std::uint32_t>(number % 60), 0).value();
  return roster::RosterEditEnvelope{.seq = seq.value_or(number),
                                    .event_id = domain::EntityId::new_v4(),
                                    .at = domain::Timestamp::from_local(date, time, 0).value(),
                                    .actor = "local",
                                    .event = on_call_edit(number)};
}

inline roster::RosterSolution edited_roster(int run, std::uint64_t edits) {
  roster::RosterSolution solution;
  solution.metadata.status = roster::RosterStatus::Feasible;
  solution.metadata.objective_value = run;
  solution.version = 7;
  for (std::uint64_t number = 1; number <= edits; ++number) {
    if (!roster::apply_edit_to_solution(solution, on_call_edit(number))) std::abort();
  }
  return solution;
}

// A saved version as the command services rebuild it: its first form with its edit log
// applied, or, without a first form, its roster file as stored.
inline std::optional<roster::RosterSolution> rebuilt_version(RosterStore& store,
                                                             domain::SchoolVersion version) {
  auto genesis = store.load_genesis(kRosterSchool, version).value();
  if (!genesis) return store.load_version(kRosterSchool, version).value();
  const auto edits = store.list_edits(kRosterSchool, version).value();
  for (const roster::RosterEditEnvelope& edit : edits) {
    if (!roster::apply_edit_to_solution(*genesis, edit.event)) {
      ADD_FAILURE() << "edit " << edit.seq << " does not replay";
      return std::nullopt;
    }
  }
  return genesis;
}

}  // namespace tessaryn::persistence::testing
