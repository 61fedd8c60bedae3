#pragma once

#include <span>
#include <string>

#include "application/src/history/history_entry.hpp"
#include "application/src/history/school_event_entry.hpp"
#include "domain/src/values/timestamp.hpp"

// The history replies as compact JSON.
namespace tessaryn::app::payloads {

// "2025-03-14 09:26:53.5 +00:00:00".
std::string history_time(const domain::Timestamp& at);

// [{"version", "eventId", "at", "actor", "type", "detail"}, ...]; every object inside "detail"
// with its keys in ascending byte order.
std::string school_event_entries(std::span<const application::SchoolEventEntry> entries);

// [{"version", "eventId", "at", "actor", "kind", "entity", ...}, ...]: each entry's own form,
// newest first.
std::string history_entries(std::span<const application::HistoryEntry> entries);

}  // namespace tessaryn::app::payloads
