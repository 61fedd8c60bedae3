#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/src/events/school_event.hpp"
#include "domain/src/stored/stored_choices.hpp"
#include "domain/src/stored/stored_ids.hpp"
#include "domain/src/stored/stored_times.hpp"
#include "json/src/context.hpp"
#include "json/src/error.hpp"
#include "json/src/value.hpp"
#include "json/src/value_readers.hpp"
#include "json/src/writer.hpp"
#include "persistence/src/events/event_values.hpp"
#include "persistence/src/records/block_pattern_record.hpp"
#include "persistence/src/records/elective_block_records.hpp"
#include "persistence/src/records/group_member_records.hpp"
#include "persistence/src/records/roster_pin_record.hpp"
#include "persistence/src/records/rostering_objectives_record.hpp"
#include "persistence/src/records/school_memento_record.hpp"

namespace tessaryn::persistence {

// The stored form of each value type that an event payload carries: how one buffered value is
// read into it and how it is written. A payload field finds its form by its member's type.
template <class T>
struct EventValueForm;

// One form whose reading and writing a table (record, tagged record or fixed choice) does.
template <class T, auto Table>
struct TableForm {
  static json::Result<T> read(const json::Value& value, const json::Context& context) {
    return Table().read(value, context);
  }
  static void write(json::Writer& writer, const T& value) { Table().write(writer, value); }
};

template <>
struct EventValueForm<std::string> {
  static json::Result<std::string> read(const json::Value& value, const json::Context&) {
    return json::read_string(value);
  }
  static void write(json::Writer& writer, const std::string& text) { writer.string(text); }
};

template <>
struct EventValueForm<domain::EntityId> {
  static json::Result<domain::EntityId> read(const json::Value& value, const json::Context&) {
    return domain::read_entity_id(value);
  }
  static void write(json::Writer& writer, const domain::EntityId& id) {
    domain::write_entity_id(writer, id);
  }
};

template <>
struct EventValueForm<domain::SubjectColor> {
  static json::Result<domain::SubjectColor> read(const json::Value& value, const json::Context&) {
    return read_color_content(value);
  }
  static void write(json::Writer& writer, const domain::SubjectColor& color) {
    write_color(writer, color);
  }
};

template <>
struct EventValueForm<std::int32_t> {
  static json::Result<std::int32_t> read(const json::Value& value, const json::Context&) {
    return json::read_i32(value);
  }
  static void write(json::Writer& writer, std::int32_t number) { writer.integer(number); }
};

// A school version.
template <>
struct EventValueForm<std::uint64_t> {
  static json::Result<std::uint64_t> read(const json::Value& value, const json::Context&) {
    return json::read_u64(value);
  }
  static void write(json::Writer& writer, std::uint64_t number) { writer.unsigned_integer(number); }
};

template <>
struct EventValueForm<bool> {
  static json::Result<bool> read(const json::Value& value, const json::Context&) {
    return json::read_bool(value);
  }
  static void write(json::Writer& writer, bool flag) { writer.boolean(flag); }
};

// "HH:MM:SS.f", also read from [hour, minute, second, nanosecond].
template <>
struct EventValueForm<domain::TimeOfDay> {
  static json::Result<domain::TimeOfDay> read(const json::Value& value, const json::Context&) {
    return domain::read_event_time_of_day(value);
  }
  static void write(json::Writer& writer, const domain::TimeOfDay& time) {
    domain::write_fractional_time(writer, time);
  }
};

template <>
struct EventValueForm<domain::DayOfWeek>
    : TableForm<domain::DayOfWeek, &domain::day_of_week_names> {};
template <>
struct EventValueForm<domain::SlotKind> : TableForm<domain::SlotKind, &domain::slot_kind_names> {};
template <>
struct EventValueForm<domain::TeacherSlotAvoidanceLevel>
    : TableForm<domain::TeacherSlotAvoidanceLevel, &domain::avoidance_level_names> {};
template <>
struct EventValueForm<domain::ComplementaryScheduling>
    : TableForm<domain::ComplementaryScheduling, &domain::complementary_scheduling_names> {};
template <>
struct EventValueForm<domain::BlockPattern>
    : TableForm<domain::BlockPattern, &block_pattern_record> {};
template <>
struct EventValueForm<domain::RosterPin> : TableForm<domain::RosterPin, &roster_pin_record> {};
// A single group member is the "before" or "after" of a follows group; the members of a
// simultaneous group come as a list (below).
template <>
struct EventValueForm<domain::GroupMember>
    : TableForm<domain::GroupMember, &event_follows_member_record> {};
template <>
struct EventValueForm<domain::ElectiveSubjectAssignment>
    : TableForm<domain::ElectiveSubjectAssignment, &event_elective_assignment_record> {};
template <>
struct EventValueForm<domain::RosteringObjectives>
    : TableForm<domain::RosteringObjectives, &rostering_objectives_record> {};
template <>
struct EventValueForm<domain::SchoolMemento>
    : TableForm<domain::SchoolMemento, &school_memento_record> {};

// A JSON array of the element's form; the first failing element fails the list.
template <class E, class ElementForm = EventValueForm<E>>
struct ListForm {
  static json::Result<std::vector<E>> read(const json::Value& value, const json::Context& context) {
    return json::list_of(&ElementForm::read)(value, context);
  }
  static void write(json::Writer& writer, const std::vector<E>& list) {
    writer.begin_array();
    for (const E& element : list) ElementForm::write(writer, element);
    writer.end_array();
  }
};

template <class E>
struct EventValueForm<std::vector<E>> : ListForm<E> {};

// The members of a simultaneous group.
template <>
struct EventValueForm<std::vector<domain::GroupMember>>
    : ListForm<domain::GroupMember,
               TableForm<domain::GroupMember, &event_simultaneous_member_record>> {};

}  // namespace tessaryn::persistence
