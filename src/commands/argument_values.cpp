/*
 * Turns the JSON value of one command argument into a typed value, or into the error its reader
 * reports. The functions are thin adapters: each hands the value to a reader or record of the
 * domain, persistence, roster or json code, so the accepted forms are defined there and not here.
 * Some take the value alone and others also a context; CommandArguments accepts both shapes and
 * supplies its IPC context to those that want one.
 */
#include "src/commands/argument_values.hpp"

#include "domain/src/stored/stored_choices.hpp"
#include "domain/src/stored/stored_ids.hpp"
#include "json/src/record_table.hpp"
#include "json/src/value_readers.hpp"
#include "persistence/src/records/block_pattern_record.hpp"
#include "persistence/src/records/roster_pin_record.hpp"
#include "persistence/src/records/rostering_objectives_record.hpp"

namespace tessaryn::app::arguments {

json::Result<domain::EntityId> entity_id(const json::Value& value) {
  return domain::read_entity_id(value);
}

json::Result<std::vector<domain::EntityId>> entity_ids(const json::Value& value,
                                                       const json::Context& context) {
  // list_of builds a list reader from the single-id reader, and the second pair of parentheses
  // runs it at once, so an id in the list is read by the same function as a lone one.
  return json::list_of(domain::read_entity_id)(value, context);
}

json::Result<std::string> text(const json::Value& value) { return json::read_string(value); }
json::Result<bool> boolean(const json::Value& value) { return json::read_bool(value); }
json::Result<std::int32_t> i32(const json::Value& value) { return json::read_i32(value); }
json::Result<std::uint64_t> u64(const json::Value& value) { return json::read_u64(value); }
// Returns the same C++ type as u64 but goes through a json reader of its own.
json::Result<std::uint64_t> usize(const json::Value& value) { return json::read_usize(value); }
json::Result<double> seconds(const json::Value& value) { return json::read_f64(value); }

json::Result<domain::DayOfWeek> day_of_week(const json::Value& value,
                                            const json::Context& context) {
  return domain::day_of_week_names().read(value, context);
}

json::Result<std::vector<domain::DayOfWeek>> days_of_week(const json::Value& value,
                                                          const json::Context& context) {
  // Here list_of is given the name table itself, not a function; it is the same table day_of_week
  // reads with.
  return json::list_of(domain::day_of_week_names())(value, context);
}

json::Result<domain::TeacherSlotAvoidanceLevel> avoidance_level(const json::Value& value,
                                                                const json::Context& context) {
  return domain::avoidance_level_names().read(value, context);
}

json::Result<domain::SlotKind> slot_kind(const json::Value& value, const json::Context& context) {
  return domain::slot_kind_names().read(value, context);
}

json::Result<domain::BlockPattern> block_pattern(const json::Value& value,
                                                 const json::Context& context) {
  // The record belongs to persistence, so a change to it also changes what the page may send.
  return persistence::block_pattern_record().read(value, context);
}

json::Result<domain::RosterPin> roster_pin(const json::Value& value, const json::Context& context) {
  return persistence::roster_pin_record().read(value, context);
}

json::Result<std::vector<domain::RosterPin>> roster_pins(const json::Value& value,
                                                         const json::Context& context) {
  return json::list_of(persistence::roster_pin_record())(value, context);
}

json::Result<domain::RosteringObjectives> rostering_objectives(const json::Value& value,
                                                               const json::Context& context) {
  return persistence::rostering_objectives_record().read(value, context);
}

json::Result<roster::RosterRepair> roster_repair(const json::Value& value,
                                                 const json::Context& context) {
  return roster::RosterRepair::read_json(value, context);
}

namespace {

// Gives the record table a member to fill; channel_id hands on only the number.
struct ChannelReference {
  std::uint64_t channel = 0;
};

}  // namespace

json::Result<std::uint64_t> channel_id(const json::Value& value, const json::Context& context) {
  // Static, so the table is built on the first call and reused; the language makes that first
  // build thread-safe.
  static const json::RecordTable<ChannelReference> table(
      "Channel", {json::required("channel", &ChannelReference::channel, json::read_u64)});
  auto reference = table.read(value, context);
  // The two results hold different value types, so the error is moved into a new one.
  if (!reference) return std::unexpected(std::move(reference.error()));
  // For {"channel": 7} this is 7.
  return reference->channel;
}

}  // namespace tessaryn::app::arguments
