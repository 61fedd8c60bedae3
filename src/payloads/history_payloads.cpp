/*
 * Turns history records into JSON arrays, writing each entry straight into one IPC writer and
 * taking its text at the end. Entries keep the order of the span, since nothing is sorted here,
 * and an empty span gives [].
 */
#include "src/payloads/history_payloads.hpp"

#include "json/src/writer.hpp"
#include "src/payloads/ipc_text.hpp"

namespace tessaryn::app::payloads {

std::string history_time(const domain::Timestamp& at) { return domain::format_event_time(at); }

std::string school_event_entries(std::span<const application::SchoolEventEntry> entries) {
  json::Writer writer = json::Writer::ipc();
  writer.begin_array();
  for (const application::SchoolEventEntry& entry : entries) {
    writer.begin_object();
    writer.key("version").unsigned_integer(entry.version);
    writer.key("eventId").string(entry.event_id.to_string());
    writer.key("at").string(history_time(entry.at));
    writer.key("actor").string(entry.actor);
    writer.key("type").string(entry.type);
    // The detail is a ready JSON value, so its key order is asked for here, while the keys around
    // it follow the order of the calls.
    writer.key("detail").value(entry.detail, json::KeyOrder::ascending);
    writer.end_object();
  }
  writer.end_array();
  return ipc_text(std::move(writer));
}

std::string history_entries(std::span<const application::HistoryEntry> entries) {
  json::Writer writer = json::Writer::ipc();
  writer.begin_array();
  for (const application::HistoryEntry& entry : entries) {
    writer.value(application::history_entry_json(entry));
  }
  writer.end_array();
  return ipc_text(std::move(writer));
}

}  // namespace tessaryn::app::payloads
